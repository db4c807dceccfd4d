/*
 * Registers templates for the sea floor's pictures and for two spawn marks, and finds their art in
 * a catalogue read from data/env.json. Registering does not read the file itself; the first Find
 * does, as when a build function asks for its sprite, and later calls use the entries kept in the
 * shared catalogue. When an entry or sprite cannot be found, a warning is logged and the object is
 * built without its picture.
 */
#include "actors/EnvTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "actors/UIBonus.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "render/EnvAtlas.h"
#include "render/SpriteRenderer.h"

namespace shoal::EnvTemplates {
namespace {

constexpr const char* kTag = "[env]";

// Which pass a template's sprite is drawn in, and where among the others of its pass: wide ground
// under the grounds, the grounds under the single things, the special places over all.
struct Look {
    SpriteRenderer::Sheet sheet;
    int order;
};

struct Catalogue {
    bool loaded = false;
    std::vector<EnvArt> entries;
};

Catalogue& State() {
    return Locator<Catalogue>::value();
}

std::optional<EnvArt> ReadEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    EnvArt art;
    // The contains test must come first: indexing a const json object with a missing key is not
    // allowed.
    const auto id = entry.contains("id") ? Json::As<std::string>(entry["id"]) : std::nullopt;
    const auto sprite = entry.contains("sprite") ? Json::As<std::string>(entry["sprite"]) : std::nullopt;
    if (!id || !sprite || !entry.contains("size") || !entry["size"].is_array() || entry["size"].size() != 2) {
        return std::nullopt;
    }
    const auto w = Json::As<float>(entry["size"][0]);
    const auto h = Json::As<float>(entry["size"][1]);
    // Written as "not greater than zero" so that NaN is refused too, which a plain "<= 0" would
    // let through. A side of exactly 10000 still passes.
    if (!w || !h || !(*w > 0.0f) || !(*h > 0.0f) || *w > 10000.0f || *h > 10000.0f) return std::nullopt;
    art.id = *id;
    art.sprite = *sprite;
    art.size = {*w, *h};
    return art;
}

void Load(Catalogue& catalogue) {
    // Set before anything else because the duplicate check below calls Find, which would otherwise
    // load again without end. It also means a failed read is not tried a second time.
    catalogue.loaded = true;
    const auto text = Resources::LoadText("env");
    if (!text) {
        Log::Warning(fmt::format("{} no catalogue data/env.json: the sea floor stays bare", kTag));
        return;
    }
    const auto root = Json::Parse(text->text);
    if (!root || !root->is_object() || !root->contains("objects") || !(*root)["objects"].is_array()) {
        Log::Warning(fmt::format("{} data/env.json does not parse: the sea floor stays bare", kTag));
        return;
    }
    const nlohmann::json& list = (*root)["objects"];
    for (size_t i = 0; i < list.size(); ++i) {
        std::optional<EnvArt> art = ReadEntry(list[i]);
        // The first entry with an id wins and later ones are skipped with a warning. The pointer
        // from Find is only compared with null, as the push_back below may move the entries.
        if (!art || Find(art->id) != nullptr) {
            Log::Warning(fmt::format("{} entry {} of data/env.json skipped", kTag, i));
            continue;
        }
        catalogue.entries.push_back(std::move(*art));
    }
}

// The cleared school's burst: fades with its label and goes, should the label not take it along.
class FadeAway final : public Component {
public:
    SpriteRenderer* sprite = nullptr;

protected:
    void Update() override {
        _age += Time::DeltaTime();
        // Alpha falls evenly from 1 to 0 over kFishSpawnSeconds, so it is 0.5 at half time; the
        // clamp holds it at 0 afterwards.
        if (sprite) sprite->color.a = std::clamp(1.0f - _age / kFishSpawnSeconds, 0.0f, 1.0f);
        // The extra 0.2 s leaves the label time to remove the object first. Without a sprite the
        // object still goes on time.
        if (_age >= kFishSpawnSeconds + 0.2f) GameObject::Destroy(gameObject());
    }

private:
    float _age = 0.0f;
};

// Returns null, leaving the object without a picture, when the id or its sprite is unknown, so
// callers must be ready for that.
SpriteRenderer* AddSprite(GameObject& root, std::string_view id, Look look) {
    const EnvArt* art = Find(id);
    if (art == nullptr) {
        Log::Warning(fmt::format("{} {} is not in data/env.json: drawn as nothing", kTag, id));
        return nullptr;
    }
    // An unknown sprite would draw the whole picture; nothing is better.
    if (!EnvAtlas::Instance().HasUnits(art->sprite)) {
        Log::Warning(fmt::format("{} {}: no sprite {} in Atlas/Env: drawn as nothing", kTag, id, art->sprite));
        return nullptr;
    }
    SpriteRenderer& sprite = root.AddComponent<SpriteRenderer>();
    sprite.SetSprite(art->sprite, look.sheet);
    sprite.size = art->size;
    sprite.sortingOrder = look.order;
    return &sprite;
}

void Register(std::string path, std::function<void(GameObject&)> build) {
    ObjectTemplate t;
    // "Prefab/Env/E7" gives the name "E7"; this has to be read before path is moved away.
    t.name = path.substr(path.rfind('/') + 1);
    t.build = std::move(build);
    Resources::RegisterTemplate(std::move(path), std::move(t));
}

void RegisterFloor(const std::string& id, int order) {
    // The id is captured by value because callers pass a temporary string that is gone before the
    // build function runs.
    Register("Prefab/Env/" + id, [id, order](GameObject& root) {
        AddSprite(root, id, {SpriteRenderer::Sheet::Floor, order});
    });
}

// A cell's wide ground and the special places are set at the cell's own height, on the water,
// where a special place's trigger meets the shark: their picture hangs below, on the floor.
void RegisterLowered(const std::string& id, int order) {
    Register("Prefab/Env/" + id, [id, order](GameObject& root) {
        GameObject& floor = GameObject::Create("Floor", &root.transform());
        // Only the child is lowered, so the root and whatever is attached to it stay at the
        // water's height.
        floor.transform().localPosition = float3(0, -kFloorDepth, 0);
        AddSprite(floor, id, {SpriteRenderer::Sheet::Floor, order});
    });
}

}  // namespace

// The result points into the catalogue's vector. It holds once loading is over, because nothing
// adds entries after that.
const EnvArt* Find(std::string_view id) {
    Catalogue& catalogue = State();
    if (!catalogue.loaded) Load(catalogue);
    const auto it = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
                                 [&](const EnvArt& art) { return art.id == id; });
    return it == catalogue.entries.end() ? nullptr : &*it;
}

void Register() {
    // The orders stack the layers: P at 0, G at 1, E at 2 and the special places at 3, all on the
    // Floor sheet.
    for (int i = 0; i <= 2; ++i) RegisterLowered(fmt::format("P{}", i), 0);
    for (int i = 0; i <= 4; ++i) RegisterFloor(fmt::format("G{}", i), 1);
    for (int i = 0; i <= 21; ++i) RegisterFloor(fmt::format("E{}", i), 2);
    RegisterLowered("Bermuda", 3);
    RegisterLowered("Atlantis", 3);
    Register(kChunkSpawnMarker, [](GameObject& root) {
        AddSprite(root, "fx_chunk_spawn", {SpriteRenderer::Sheet::Marks, 30});
    });
    Register(kFishSpawnEffect, [](GameObject& root) {
        root.AddComponent<UIBonus>();
        // The sprite may be null here, which FadeAway checks before fading.
        root.AddComponent<FadeAway>().sprite = AddSprite(root, "fx_fish_spawn", {SpriteRenderer::Sheet::Marks, 31});
    });
}

}  // namespace shoal::EnvTemplates
