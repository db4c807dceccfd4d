#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "render/AnimationData.h"
#include "render/AtlasMaterial.h"
#include "render/AtlasSprite.h"
#include "render/SpriteComponents.h"
#include "render/SpriteData.h"

namespace shoal {

// The run-wide catalogue of the "Atlas/Units" sprites and the frame animations registered over them.
class Atlas {
public:
    static constexpr std::string_view kAtlasPath = "Atlas/Units";
    static constexpr std::string_view kShaderName = "mc/InstancedShader";

    // Built from the atlas files on first use.
    static Atlas& Instance();
    // Where Instance() looks for "Atlas/Units" (default: the game's assets folder). Tests point it elsewhere.
    static void SetAssetDirectory(std::filesystem::path directory);
    static std::filesystem::path AssetDirectory();
    // Drops the catalogue; the next Instance() builds it again (tests).
    static void ResetInstance();

    // A catalogue over these sprites and picture (tests and tools; Instance() uses the atlas files).
    Atlas(std::span<const AtlasSprite> sprites, ImageRGBA picture);

    // Sprites by name.
    const AtlasSprite& GetUnits(std::string_view name) const;  // the name must be known
    bool HasUnits(std::string_view name) const;
    float4 GetUnitsUv(std::string_view name) const;
    static float4 GetSpriteUv(const AtlasSprite* sprite);
    std::vector<float4> GetAnimationUvArray(std::span<const std::string> names) const;
    std::vector<float4> GetAnimationUvArray(std::string_view name) const;
    SpriteData GetSpriteData(std::string_view name) const;  // the name must be known
    size_t SpriteCount() const { return _unitsSprites.size(); }

    // Animations, in registration order; the first registration of a name wins.
    int FindAnimation(std::string_view name) const;
    bool HasAnimation(std::string_view name) const { return FindAnimation(name) != -1; }
    const AnimationData* GetAnimation(std::string_view name) const;
    void AddAnimation(std::string_view name, std::span<const std::string> frameNames, float frameTime);
    SpriteSheetAnimation_Data GetSpriteSheetAnimationData(std::string_view name, int startFrame) const;
    // The animation description file; a missing or malformed file changes nothing.
    void LoadFromJson(const std::filesystem::path& path);
    void LoadFromJsonText(std::string_view text);
    const std::vector<AnimationData>& Animations() const { return _animations; }

    AtlasMaterial& GetMaterial(int animationIndex);

private:
    std::unordered_map<std::string, AtlasSprite> _unitsSprites;
    AtlasMaterial _unitsMaterial;
    std::vector<AnimationData> _animations;
};

}  // namespace shoal
