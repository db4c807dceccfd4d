/*
 * Finds the game's data and asset folders, reads text files from the data folder by relative path
 * and keeps the registered object templates. Both folders and the template map sit in one state
 * built at first use, when the environment is read; the setters replace a folder afterwards.
 * LoadText passes each path through IsSafePath before it touches the disk. Templates go in through
 * RegisterTemplate, come out as shared pointers and become objects in Build.
 */
#include "platform/Resources.h"

#include <fmt/format.h>

#include <cstdlib>
#include <map>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/scene/GameObject.h"

namespace shoal {
namespace {

// Where an installed game keeps its files, relative to its binary (games/ or bin/ of the prefix),
// so that a prefix moved as a whole still finds them.
constexpr const char* kInstalledShare = "../share/games/shoal";

std::filesystem::path DefaultDirectory(const char* env, const char* sub) {
    // A set variable wins without a check that the folder exists.
    if (const char* value = std::getenv(env); value && *value) return value;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // With the binary in /opt/g/bin and sub "data" this is /opt/g/share/games/shoal/data once
        // normalized; it is used only if that folder exists.
        const std::filesystem::path installed = exe.parent_path() / kInstalledShare / sub;
        if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal();
    }
    // A binary in its build folder reads the source tree's files.
    return std::filesystem::path(SHOAL_SOURCE_DIR) / sub;
}

struct ResourceState {
    std::filesystem::path data = DefaultDirectory("SHOAL_DATA_DIR", "data");
    std::filesystem::path assets = DefaultDirectory("SHOAL_ASSETS", "assets");
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates;
};

ResourceState& resourcesState() {
    static ResourceState s;
    return s;
}

}  // namespace

const std::filesystem::path& Resources::DataDirectory() {
    return resourcesState().data;
}
void Resources::SetDataDirectory(std::filesystem::path directory) {
    resourcesState().data = std::move(directory);
}
const std::filesystem::path& Resources::AssetDirectory() {
    return resourcesState().assets;
}
void Resources::SetAssetDirectory(std::filesystem::path directory) {
    resourcesState().assets = std::move(directory);
}

// Judges the text of the path alone, part by part between slashes, without looking at the disk.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // The bound includes size() so that a trailing slash leaves an empty last part: "ui/" is
    // refused, "ui/menu" passes.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<TextAsset> Resources::LoadText(std::string_view path) {
    if (!IsSafePath(path)) {
        Log::Warning(fmt::format("[resources] refused path: {}", path));
        return std::nullopt;
    }
    const std::filesystem::path base = DataDirectory() / std::string(path);
    for (const char* extension : {".json", ".txt", ""}) {
        std::filesystem::path file = base;
        // Appended, not replaced, so "a.b" looks for "a.b.json", then "a.b.txt", then "a.b".
        file += extension;
        // The first name that exists decides: a broken one is reported, not passed over.
        FileContents contents = SafeFile::Read(file, FileKind::Catalogue);
        if (contents.ok()) return TextAsset{std::move(contents.bytes)};
        if (!contents.missing) {
            Log::Warning(fmt::format("[resources] cannot read {}: {}", file.string(), contents.problem));
            return std::nullopt;
        }
    }
    // None of the names exists; this is not logged, so the caller decides whether it matters.
    return std::nullopt;
}

// A template without a name takes the last part of its path: "Prefab/Hunter" gives "Hunter".
void Resources::RegisterTemplate(std::string path, ObjectTemplate objectTemplate) {
    if (objectTemplate.name.empty()) {
        const size_t slash = path.rfind('/');
        objectTemplate.name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // A second registration under the same path replaces the first; whoever already holds the old
    // pointer keeps the old template.
    resourcesState().templates[std::move(path)] = std::make_shared<const ObjectTemplate>(std::move(objectTemplate));
}

// Null for an unknown path, without a warning. The pointer stays valid after ClearTemplates.
std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    auto& templates = resourcesState().templates;
    auto it = templates.find(path);
    return it == templates.end() ? nullptr : it->second;
}

void Resources::ClearTemplates() {
    resourcesState().templates.clear();
}

GameObject& Resources::Build(const ObjectTemplate& objectTemplate, Transform* parent) {
    GameObject& root = GameObject::Create(objectTemplate.name, parent);
    root.transform().localPosition = objectTemplate.position;
    root.transform().localRotation = objectTemplate.rotation;
    // Runs after the root is placed, so the builder sees its position and rotation; without a
    // builder the result is the bare root.
    if (objectTemplate.build) objectTemplate.build(root);
    return root;
}

}  // namespace shoal
