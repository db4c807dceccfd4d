/*
 * Loads the skin and creature models from JSON and answers lookups by id. The first query for
 * either kind parses its file into a list held in shared game state, and later queries search that
 * list in file order. Small readers check one field each and return a problem text, or nothing on
 * success. The first problem climbs unchanged to the loader, which logs it and drops that entry
 * while the rest still load. For skins, a hard-coded shark stands behind the list, so a fallback
 * model exists even when the list is empty.
 */
#include "render/SkinArt.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"

namespace shoal {
namespace {

constexpr std::string_view kFallbackId = "shark";

// Why an entry is left out, or nothing when it reads.
using Problem = std::optional<std::string>;

// `out` is written only on success, so an absent optional pair leaves the caller's default in
// place. The presence check has to precede `object[key]`, since indexing a const json object with
// a missing key is undefined.
Problem ReadPair(const nlohmann::json& object, const char* key, std::string_view where, float2& out, bool required) {
    if (!object.contains(key)) {
        if (!required) return std::nullopt;
        return fmt::format("{} has no {}", where, key);
    }
    const auto numbers = Json::As<std::vector<float>>(object[key]);
    if (!numbers || numbers->size() != 2) return fmt::format("{}.{} is not two numbers", where, key);
    out = float2((*numbers)[0], (*numbers)[1]);
    return std::nullopt;
}

// Fills `part` field by field and stops at the first problem, so a failed part may be half written
// and must be discarded by the caller.
Problem ReadPart(const nlohmann::json& object, std::string_view where, SkinPart& part) {
    if (!object.is_object()) return fmt::format("{} is not an object", where);
    const auto sprite = object.contains("sprite") ? Json::As<std::string>(object["sprite"]) : std::nullopt;
    if (!sprite || sprite->empty()) return fmt::format("{} has no sprite", where);
    part.sprite = *sprite;
    if (auto p = ReadPair(object, "size", where, part.size, true)) return p;
    if (part.size.x <= 0 || part.size.y <= 0) return fmt::format("{}.size is not positive", where);
    if (auto p = ReadPair(object, "offset", where, part.offset, true)) return p;
    // Set before the optional read below, so a part without a "pivot" turns about its own centre;
    // the order of these two lines matters.
    part.pivot = part.offset;
    if (auto p = ReadPair(object, "pivot", where, part.pivot, false)) return p;
    if (object.contains("length")) {
        const auto length = Json::As<float>(object["length"]);
        if (!length || *length < 0) return fmt::format("{}.length is not a number of zero or more", where);
        part.length = *length;
    }
    return std::nullopt;
}

// The key doubles as the place name in messages, giving for example "jaw.size is not positive".
Problem ReadNamedPart(const nlohmann::json& entry, const char* key, SkinPart& part) {
    if (!entry.contains(key)) return fmt::format("no {}", key);
    return ReadPart(entry[key], key, part);
}

// An absent list is fine and leaves `parts` empty, but one bad element rejects the whole entry.
// Messages carry the zero-based index: a second tail part without a sprite gives "tail[1] has no
// sprite".
Problem ReadParts(const nlohmann::json& entry, const char* key, std::vector<SkinPart>& parts) {
    if (!entry.contains(key)) return std::nullopt;
    if (!entry[key].is_array()) return fmt::format("{} is not a list", key);
    for (size_t i = 0; i < entry[key].size(); ++i) {
        SkinPart part;
        if (auto p = ReadPart(entry[key][i], fmt::format("{}[{}]", key, i), part)) return p;
        parts.push_back(std::move(part));
    }
    return std::nullopt;
}

// A required text must be present and not empty; an optional one may be either, but a value of
// another type is still a problem.
Problem ReadText(const nlohmann::json& entry, const char* key, std::string& out, bool required) {
    if (!entry.contains(key)) return required ? Problem(fmt::format("no {}", key)) : std::nullopt;
    const auto text = Json::As<std::string>(entry[key]);
    if (!text || (required && text->empty())) return fmt::format("{} is not a text", key);
    out = *text;
    return std::nullopt;
}

// `positive` also makes the number required. Without it a missing key keeps the default, and zero
// or negative values are accepted.
Problem ReadNumber(const nlohmann::json& entry, const char* key, float& out, bool positive) {
    if (!entry.contains(key)) return positive ? Problem(fmt::format("no {}", key)) : std::nullopt;
    const auto number = Json::As<float>(entry[key]);
    if (!number || (positive && *number <= 0))
        return fmt::format("{} is not a {}number", key, positive ? "positive " : "");
    out = *number;
    return std::nullopt;
}

Problem ReadSkin(const nlohmann::json& entry, SkinArt& skin) {
    if (auto p = ReadNamedPart(entry, "body", skin.body)) return p;
    if (auto p = ReadNamedPart(entry, "jaw", skin.jaw)) return p;
    // Copied once the jaw has been read, so it already includes the fallback to the jaw's offset.
    skin.jawPivot = skin.jaw.pivot;
    if (auto p = ReadNumber(entry, "jawBiteDegrees", skin.jawBiteDegrees, false)) return p;
    if (auto p = ReadParts(entry, "tail", skin.tail)) return p;
    if (auto p = ReadText(entry, "icon", skin.icon, true)) return p;
    if (auto p = ReadNumber(entry, "length", skin.length, true)) return p;
    if (auto p = ReadNumber(entry, "width", skin.width, false)) return p;
    return ReadText(entry, "companion", skin.companion, false);
}

Problem ReadCreature(const nlohmann::json& entry, CreatureArt& creature) {
    if (auto p = ReadNamedPart(entry, "body", creature.body)) return p;
    if (auto p = ReadParts(entry, "tail", creature.tail)) return p;
    if (auto p = ReadParts(entry, "fins", creature.fins)) return p;
    if (auto p = ReadNumber(entry, "finSwingDegrees", creature.finSwingDegrees, false)) return p;
    if (auto p = ReadText(entry, "icon", creature.icon, true)) return p;
    if (auto p = ReadNumber(entry, "length", creature.length, true)) return p;
    return ReadNumber(entry, "width", creature.width, false);
}

// Entries of one catalogue file, in file order; `read` fills one record or says why it cannot.
template <typename Art, typename ReadFn>
std::vector<Art> LoadCatalogue(std::string_view resource, std::string_view listKey, std::string_view tag, ReadFn read) {
    std::vector<Art> out;
    const auto text = Resources::LoadText(resource);
    if (!text) {
        Log::Warning(fmt::format("{} no catalogue data/{}.json", tag, resource));
        return out;
    }
    const auto root = Json::Parse(text->text);
    if (!root || !root->is_object() || !root->contains(listKey) || !(*root)[listKey].is_array()) {
        Log::Warning(fmt::format("{} data/{}.json does not parse", tag, resource));
        return out;
    }
    // Ids accepted so far. With duplicates the first readable entry wins.
    std::unordered_set<std::string> seen;
    const nlohmann::json& list = (*root)[listKey];
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        Art art;
        Problem problem;
        if (!entry.is_object()) {
            problem = "not an object";
        } else if (auto p = ReadText(entry, "id", art.id, true)) {
            problem = p;
        } else if (seen.contains(art.id)) {
            problem = "a second entry of the same id";
        } else {
            problem = read(entry, art);
        }
        if (problem) {
            // The id is still empty when the entry is not an object or its id did not read, so the
            // zero-based list position names it instead.
            const std::string who = art.id.empty() ? fmt::format("entry {}", i) : fmt::format("\"{}\"", art.id);
            Log::Warning(fmt::format("{} {} skipped: {}", tag, who, *problem));
            continue;
        }
        // Recorded only after a full read, so a broken entry does not block a later one with the
        // same id. It must also come before the move below, which empties `art`.
        seen.insert(art.id);
        out.push_back(std::move(art));
    }
    return out;
}

// The default shark as the generator draws it, for a game without its catalogue file.
SkinArt BuiltInShark() {
    SkinArt s;
    s.id = std::string(kFallbackId);
    s.body = {"shark_body", {1.62f, 1.03f}, {0, 0.49f}, {0, 0.49f}, 0};
    s.jaw = {"shark_jaw", {0.76f, 0.36f}, {0, 1.075f}, {0, 0.955f}, 0};
    s.jawPivot = s.jaw.pivot;
    s.jawBiteDegrees = 10;
    // The last number is the joint-to-joint length, and each pivot lies that far behind the one
    // before: 0.022 - 0.426 = -0.404, and the next is about -0.83.
    s.tail = {{"shark_tail0", {0.68f, 0.52f}, {0, -0.185f}, {0, 0.022f}, 0.426f},
              {"shark_tail1", {0.44f, 0.53f}, {0, -0.61f}, {0, -0.404f}, 0.426f},
              {"shark_tail2", {0.8f, 0.48f}, {0, -1.015f}, {0, -0.829f}, 0.426f}};
    s.icon = "shark_icon";
    s.length = 2.43f;
    s.width = 1.64f;
    return s;
}

struct Catalogues {
    bool skinsRead = false;
    bool creaturesRead = false;
    std::vector<SkinArt> skins;
    std::vector<CreatureArt> creatures;
    SkinArt builtInShark = BuiltInShark();
};

Catalogues& skinArtState() {
    return Locator<Catalogues, ServiceTier::Game>::value();
}

const std::vector<SkinArt>& Skins() {
    Catalogues& c = skinArtState();
    if (!c.skinsRead) {
        // Set before loading, so a missing or unparsable file is tried and logged once, not on
        // every lookup.
        c.skinsRead = true;
        c.skins = LoadCatalogue<SkinArt>("skins", "skins", "[skins]", ReadSkin);
    }
    return c.skins;
}

const std::vector<CreatureArt>& Creatures() {
    Catalogues& c = skinArtState();
    if (!c.creaturesRead) {
        c.creaturesRead = true;
        c.creatures = LoadCatalogue<CreatureArt>("creatures", "creatures", "[creatures]", ReadCreature);
    }
    return c.creatures;
}

// Linear search returning a pointer into the list itself, or nullptr. It stays valid only while
// the vector is neither changed nor destroyed.
template <typename Art>
const Art* FindIn(const std::vector<Art>& list, std::string_view id) {
    for (const Art& art : list) {
        if (art.id == id) return &art;
    }
    return nullptr;
}

template <typename Art>
std::vector<std::string> IdsOf(const std::vector<Art>& list) {
    std::vector<std::string> ids;
    ids.reserve(list.size());
    for (const Art& art : list) ids.push_back(art.id);
    return ids;
}

}  // namespace

const SkinArt* SkinCatalogue::Find(std::string_view id) {
    return FindIn(Skins(), id);
}

// Prefers the file's shark, so edits to the data take effect; the built-in one serves when that
// entry is absent or was skipped.
const SkinArt& SkinCatalogue::Fallback() {
    if (const SkinArt* shark = Find(kFallbackId)) return *shark;
    return skinArtState().builtInShark;
}

std::vector<std::string> SkinCatalogue::Ids() {
    return IdsOf(Skins());
}

const CreatureArt* CreatureCatalogue::Find(std::string_view id) {
    return FindIn(Creatures(), id);
}

std::vector<std::string> CreatureCatalogue::Ids() {
    return IdsOf(Creatures());
}

}  // namespace shoal
