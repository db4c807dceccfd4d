#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace shoal {

class GameObject;
class Transform;

// A text resource ("missions", "achievement", "animations").
struct TextAsset {
    std::string text;
};

// A buildable object: what a resource path such as "Prefab/Hunter" names. The builder assembles
// the object's components and children under the root it is given.
struct ObjectTemplate {
    std::string name;
    float3 position{0, 0, 0};
    quaternion rotation{1, 0, 0, 0};
    std::function<void(GameObject& root)> build;
};

// The engine's resource loading by path. Paths are relative and never leave the data directory.
class Resources {
public:
    // Where built-in data lives (data/ of the source tree unless SHOAL_DATA_DIR says otherwise).
    static const std::filesystem::path& DataDirectory();
    static void SetDataDirectory(std::filesystem::path directory);
    // Where assets (atlases, shaders) live (assets/ of the source tree unless SHOAL_ASSETS says otherwise).
    static const std::filesystem::path& AssetDirectory();
    static void SetAssetDirectory(std::filesystem::path directory);

    // data/<path>.json, data/<path>.txt or data/<path>; nothing when missing or the path is unsafe.
    static std::optional<TextAsset> LoadText(std::string_view path);

    static void RegisterTemplate(std::string path, ObjectTemplate objectTemplate);
    static std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path);
    static void ClearTemplates();

    // A relative path of plain names: no "..", no root, no empty part, no backslash.
    static bool IsSafePath(std::string_view path);

    // Builds a copy of the template: at its own position and rotation, then moved by the caller.
    static GameObject& Build(const ObjectTemplate& objectTemplate, Transform* parent);
};

}  // namespace shoal
