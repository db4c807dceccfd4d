/*
 * Loads text and object templates through one cache and builds scene objects from the templates.
 * The Load template keys entries by type and path, so one path can hold both a text and a
 * template, and it calls the LoadUncached specialisations here on a miss.
 */
#include "progression/CResources.h"

#include "platform/scene/GameObject.h"

namespace shoal {

std::map<CResources::Key, std::shared_ptr<const void>>& CResources::Cache() {
    static std::map<Key, std::shared_ptr<const void>> cache;
    return cache;
}

// Load stores a null result too, so a resource added later is not seen until Clear.
template <>
std::shared_ptr<const TextAsset> CResources::LoadUncached<TextAsset>(std::string_view path) {
    auto text = Resources::LoadText(path);
    return text ? std::make_shared<const TextAsset>(std::move(*text)) : nullptr;
}

template <>
std::shared_ptr<const ObjectTemplate> CResources::LoadUncached<ObjectTemplate>(std::string_view path) {
    return Resources::LoadTemplate(path);
}

std::optional<std::string> CResources::LoadText(std::string_view path) {
    auto asset = Load<TextAsset>(path);
    if (!asset) return std::nullopt;
    return asset->text;
}

GameObject* CResources::Instantiate(std::string_view path, const float3& position, const quaternion& rotation,
                                    Transform* parent) {
    // Holding this pointer keeps the template alive through Build even if the cache is cleared.
    auto objectTemplate = Load<ObjectTemplate>(path);
    if (!objectTemplate) return nullptr;
    GameObject& copy = Resources::Build(*objectTemplate, parent);
    copy.transform().SetPosition(position);
    copy.transform().SetRotation(rotation);
    return &copy;
}

GameObject* CResources::Instantiate(std::string_view path, const float3& position) {
    return Instantiate(path, position, quaternion(1, 0, 0, 0), nullptr);
}

GameObject* CResources::Instantiate(std::string_view path, Transform* parent) {
    return Instantiate(path, float3(0), quaternion(1, 0, 0, 0), parent);
}

// Keeps the position and rotation Build gives the copy; the other overloads overwrite them, with
// zero position where none is passed.
GameObject* CResources::Instantiate(std::string_view path) {
    auto objectTemplate = Load<ObjectTemplate>(path);
    if (!objectTemplate) return nullptr;
    return &Resources::Build(*objectTemplate, nullptr);
}

}  // namespace shoal
