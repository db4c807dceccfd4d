#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/Math.h"
#include "platform/Resources.h"

namespace shoal {

class GameObject;
class Transform;

// The run-wide cache of resources by path. A path that had nothing is remembered too, so a
// missing template costs one lookup per run.
class CResources {
public:
    // Cached load; nullptr when the path has no resource of that type.
    template <typename T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        const Key key{std::type_index(typeid(T)), std::string(path)};
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<const T>(it->second);
        std::shared_ptr<const T> loaded = LoadUncached<T>(path);
        cache.emplace(key, loaded);
        return loaded;
    }

    // The text of a text resource, or nothing.
    static std::optional<std::string> LoadText(std::string_view path);

    // Copies of an object template; nullptr (and no error) when the path has none.
    static GameObject* Instantiate(std::string_view path, const float3& position, const quaternion& rotation,
                                   Transform* parent);
    static GameObject* Instantiate(std::string_view path, const float3& position);
    static GameObject* Instantiate(std::string_view path, Transform* parent);
    static GameObject* Instantiate(std::string_view path);

    static size_t CachedCount() { return Cache().size(); }
    static void Clear() { Cache().clear(); }

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<const void>>& Cache();

    template <typename T>
    static std::shared_ptr<const T> LoadUncached(std::string_view path);
};

template <>
std::shared_ptr<const TextAsset> CResources::LoadUncached<TextAsset>(std::string_view path);
template <>
std::shared_ptr<const ObjectTemplate> CResources::LoadUncached<ObjectTemplate>(std::string_view path);

}  // namespace shoal
