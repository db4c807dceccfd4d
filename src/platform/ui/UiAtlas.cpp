/*
 * Loads a picture and its JSON index into a table of named sprites, and creates the picture's
 * texture when a renderer first asks for it. Default loads the shared atlas on first use, and
 * Reset drops it so that the next Default reads the files again.
 */
#include "platform/ui/UiAtlas.h"

#include <fmt/format.h>

#include <cstdlib>
#include <memory>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/PictureFile.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"

namespace shoal {
namespace {
// At namespace scope and above the registration: a function's static made at first use would be
// destroyed before the reset that runs at exit, which would then free it a second time.
std::unique_ptr<UiAtlas> g_defaultAtlas;
// The constant exists for its initialiser, which does the registration during static
// initialisation; nothing here reads its value.
[[maybe_unused]] const bool kUiAtlasResetRegistered =
    Services::Register("UiAtlas", &UiAtlas::Reset, ServiceTier::Scene);
}  // namespace

namespace {

std::unique_ptr<UiAtlas>& DefaultAtlas() {
    return g_defaultAtlas;
}

}  // namespace

std::filesystem::path UiAtlas::AssetRoot() {
    return Resources::AssetDirectory();
}

// The result of Load is not kept: after a failure the empty atlas stays, and later calls return it
// without another try until Reset.
UiAtlas& UiAtlas::Default() {
    auto& atlas = DefaultAtlas();
    if (!atlas) {
        atlas = std::make_unique<UiAtlas>();
        const auto dir = AssetRoot() / "ui";
        atlas->Load(dir / "ui_atlas.png", dir / "ui_atlas.json");
    }
    return *atlas;
}

// Ends the life of references from Default and of sprite pointers found through them.
void UiAtlas::Reset() {
    DefaultAtlas().reset();
}

// Clears everything first, so a failed load leaves no sprites of the previous atlas, and a
// successful one makes Texture upload the new picture.
bool UiAtlas::Load(const std::filesystem::path& png, const std::filesystem::path& index) {
    _sprites.clear();
    _image = {};
    _texture = 0;
    _renderer = nullptr;
    auto picture = PictureFile::Load(png, "[ui] UI atlas:");
    if (!picture) return false;
    _image = std::move(*picture);
    const float w = static_cast<float>(_image.width);
    const float h = static_cast<float>(_image.height);

    const FileContents text = SafeFile::Read(index, FileKind::Layout);
    const auto json = text.ok() ? Json::Parse(text.bytes) : std::nullopt;
    // The order matters: each test makes the next one valid to perform.
    if (!json || !json->is_object() || !json->contains("sprites") || !(*json)["sprites"].is_object()) {
        Log::Warning(fmt::format("[ui] UI atlas index {} is missing or not valid JSON{}{}", index.string(),
                                 text.ok() ? "" : ": ", text.problem));
        _image = {};
        return false;
    }
    for (const auto& [name, entry] : (*json)["sprites"].items()) {
        const JsonFields fields(entry, fmt::format("[ui] UI atlas sprite \"{}\"", name));
        // A missing or wrongly typed rect becomes an empty list, which the size test below turns
        // into a skipped sprite while the others still load.
        const auto rect = fields.Has("rect")
                              ? Json::As<std::vector<float>>(entry["rect"]).value_or(std::vector<float>{})
                              : std::vector<float>{};
        if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0) {
            Log::Warning(fmt::format("[ui] UI atlas sprite \"{}\" has no valid rect; skipped", name));
            continue;
        }
        const auto border = fields.Get("border", std::vector<float>{0, 0, 0, 0});
        UiSprite sprite;
        sprite.name = name;
        // Pixels become fractions of the picture: rect 64, 32, 128, 64 in a 512x256 picture gives
        // uvMin (0.125, 0.125) and uvMax (0.375, 0.375).
        sprite.uvMin = float2(rect[0] / w, rect[1] / h);
        sprite.uvMax = float2((rect[0] + rect[2]) / w, (rect[1] + rect[3]) / h);
        sprite.size = float2(rect[2], rect[3]);
        if (border.size() == 4) sprite.border = float4(border[0], border[1], border[2], border[3]);
        _sprites.emplace(name, std::move(sprite));
    }
    return true;
}

// The atlas owns the sprite; the pointer holds until the next Load or the atlas's end.
const UiSprite* UiAtlas::Find(std::string_view name) const {
    const auto it = _sprites.find(std::string(name));
    return it != _sprites.end() ? &it->second : nullptr;
}

// Remembers the texture of one renderer, so a call with another creates a new one. A stored 0
// counts as not created and is tried again.
TextureId UiAtlas::Texture(IRenderer& renderer) {
    if (_image.width == 0) return 0;
    if (_renderer != &renderer || _texture == 0) {
        _renderer = &renderer;
        _texture = renderer.CreateTexture(_image, true);
    }
    return _texture;
}

}  // namespace shoal
