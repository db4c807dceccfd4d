/*
 * Catalogues a picture's sprites by name, together with frame animations built from them. The
 * constructor fills the sprite table; animations are appended later through AddAnimation, called
 * directly or by the JSON loader, and copy their frames' rectangles out of that table. The shared
 * instance and its asset folder live in one scene-tier state, so a folder set after the instance
 * is built has no effect until ResetInstance. Rectangle lookups answer the whole texture for an
 * unknown name.
 */
#include "render/Atlas.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "render/AtlasFiles.h"

namespace shoal {
namespace {

// A rectangle is width, height, x offset, y offset, each as a fraction of the texture.
constexpr float4 kWholeTexture{1, 1, 0, 0};
constexpr std::string_view kCloneSuffix = "(Clone)";

struct AtlasGlobals {
    std::unique_ptr<Atlas> instance;
    std::filesystem::path assetDirectory = Resources::AssetDirectory();
};

AtlasGlobals& globals() {
    return Locator<AtlasGlobals, ServiceTier::Scene>::value();
}

// The atlas hands out copies named "<name>(Clone)"; the key is the name before the last suffix.
std::string SpriteKey(const std::string& name) {
    // Cuts at the last suffix only: "Shark(Clone)" gives "Shark", and "Shark(Clone)(Clone)" gives
    // "Shark(Clone)".
    const size_t at = name.rfind(kCloneSuffix);
    return at == std::string::npos ? name : name.substr(0, at);
}

}  // namespace

Atlas& Atlas::Instance() {
    AtlasGlobals& g = globals();
    if (!g.instance) {
        AtlasFiles files = AtlasFiles::Load(g.assetDirectory);
        g.instance = std::make_unique<Atlas>(files.sprites, std::move(files.picture));
    }
    return *g.instance;
}

void Atlas::SetAssetDirectory(std::filesystem::path directory) {
    globals().assetDirectory = std::move(directory);
}
std::filesystem::path Atlas::AssetDirectory() {
    return globals().assetDirectory;
}
void Atlas::ResetInstance() {
    // Also ends the life of the sprites, animations and material that callers hold by reference or
    // pointer.
    globals().instance.reset();
}

Atlas::Atlas(std::span<const AtlasSprite> sprites, ImageRGBA picture)
    : _unitsMaterial(std::string(kShaderName), std::move(picture)) {
    for (const AtlasSprite& sprite : sprites) {
        // A key already present keeps its first sprite.
        _unitsSprites.try_emplace(SpriteKey(sprite.name), sprite);
    }
}

const AtlasSprite& Atlas::GetUnits(std::string_view name) const {
    const auto it = _unitsSprites.find(std::string(name));
    if (it != _unitsSprites.end()) return it->second;
    // A caller's mistake; answer the whole picture rather than fail the frame.
    static const AtlasSprite missing{"", kWholeTexture, {0, 0}};
    Log::Warning(fmt::format("[atlas] unknown sprite: {}", name));
    // The fallback is static, so the reference outlives the call. Its pixel size is 0 by 0, which
    // GetSpriteData passes on for an unknown name.
    return missing;
}

bool Atlas::HasUnits(std::string_view name) const {
    return _unitsSprites.contains(std::string(name));
}

float4 Atlas::GetUnitsUv(std::string_view name) const {
    // Unlike GetUnits, this logs nothing when the name is unknown.
    const auto it = _unitsSprites.find(std::string(name));
    return it == _unitsSprites.end() ? kWholeTexture : it->second.uv;
}

float4 Atlas::GetSpriteUv(const AtlasSprite* sprite) {
    return sprite ? sprite->uv : kWholeTexture;
}

std::vector<float4> Atlas::GetAnimationUvArray(std::span<const std::string> names) const {
    std::vector<float4> uvs;
    uvs.reserve(names.size());
    for (const std::string& name : names) uvs.push_back(GetUnitsUv(name));
    return uvs;
}

std::vector<float4> Atlas::GetAnimationUvArray(std::string_view name) const {
    return {GetUnitsUv(name)};
}

SpriteData Atlas::GetSpriteData(std::string_view name) const {
    const AtlasSprite& sprite = GetUnits(name);
    return SpriteData{sprite.uv, 0, float3(sprite.sizePixels, 1)};
}

int Atlas::FindAnimation(std::string_view name) const {
    for (size_t i = 0; i < _animations.size(); ++i) {
        if (_animations[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimationData* Atlas::GetAnimation(std::string_view name) const {
    const int index = FindAnimation(name);
    // Points into the vector, so a later AddAnimation that makes it grow can leave the pointer
    // dangling. Look the animation up again instead of keeping it.
    return index < 0 ? nullptr : &_animations[static_cast<size_t>(index)];
}

void Atlas::AddAnimation(std::string_view name, std::span<const std::string> frameNames, float frameTime) {
    if (HasAnimation(name)) return;
    if (frameNames.empty()) {
        Log::Warning(fmt::format("[atlas] animation without frames: {}", name));
        return;
    }
    // Rectangles are resolved here, once. An unknown frame name becomes the whole texture, and if
    // it comes first it sets the animation's size to 1 by 1.
    const std::vector<float4> rects = GetAnimationUvArray(frameNames);
    AnimationData animation;
    animation.Name = std::string(name);
    // Read before the push, so it equals the position FindAnimation will return. Entries are only
    // appended, which keeps it valid.
    animation.Index = static_cast<int32_t>(_animations.size());
    animation.FrameTime = frameTime;
    animation.Width = rects[0].x;
    animation.Height = rects[0].y;
    animation.Uv.reserve(rects.size());
    for (const float4& rect : rects) animation.Uv.emplace_back(rect.z, rect.w);
    _animations.push_back(std::move(animation));
}

SpriteSheetAnimation_Data Atlas::GetSpriteSheetAnimationData(std::string_view name, int startFrame) const {
    SpriteSheetAnimation_Data data;
    data.repetition = AnimationRepetition::Loop;
    data.currentFrame = startFrame;
    data.frameTimer = 0;
    data.material = 0;
    if (const AnimationData* animation = GetAnimation(name)) {
        data.frameCount = static_cast<int32_t>(animation->Uv.size());
        data.frameTimerMax = animation->FrameTime;
        // Uv[0] exists because AddAnimation refuses an empty frame list.
        data.uv = float4(animation->Width, animation->Height, animation->Uv[0].x, animation->Uv[0].y);
    } else {
        // A single still sprite of that name, or the whole picture.
        data.frameCount = 0;
        data.frameTimerMax = 0;
        data.uv = GetUnitsUv(name);
    }
    return data;
}

void Atlas::LoadFromJson(const std::filesystem::path& path) {
    const auto text = SafeFile::Load(path, FileKind::Layout, {"[atlas] animations:", "no animations", true});
    if (text) LoadFromJsonText(*text);
}

void Atlas::LoadFromJsonText(std::string_view text) {
    const auto root = Json::Parse(text);
    // The order of the tests matters: indexing a const JSON object with an absent key is undefined
    // in nlohmann::json, so contains comes before the lookup.
    if (!root || !root->is_object() || !root->contains("animations") || !(*root)["animations"].is_array()) {
        Log::Warning("[atlas] animation file does not parse");
        return;
    }
    for (const nlohmann::json& element : (*root)["animations"]) {
        const auto name =
            element.is_object() && element.contains("name") ? Json::As<std::string>(element["name"]) : std::nullopt;
        if (!name) {
            Log::Warning("[atlas] animation without a name skipped");
            continue;
        }
        const JsonFields fields(element, fmt::format("[atlas] animation {}", *name));
        // A value of 0.1 therefore shows each frame for a tenth of a second, and the fallback of
        // 1.0 for a full second.
        const float fps = fields.Get("fps", 1.0f);
        std::vector<std::string> sprites;
        if (element.contains("sprites") && element["sprites"].is_array()) {
            for (const nlohmann::json& sprite : element["sprites"]) {
                // An entry that does not read as text is dropped and the later frames move up. If
                // none remain, AddAnimation registers nothing.
                if (auto spriteName = Json::As<std::string>(sprite)) sprites.push_back(std::move(*spriteName));
            }
        }
        // The key holds seconds per frame, whatever its name says.
        AddAnimation(*name, sprites, fps);
    }
}

// The index is ignored because all animations draw from the atlas's single picture. The reference
// is valid as long as the atlas is.
AtlasMaterial& Atlas::GetMaterial(int /*animationIndex*/) {
    return _unitsMaterial;
}

}  // namespace shoal
