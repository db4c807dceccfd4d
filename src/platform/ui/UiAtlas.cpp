#include "platform/ui/UiAtlas.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Services.h"

namespace shoal {
namespace {
[[maybe_unused]] const bool kResetRegistered = Services::Register("UiAtlas", &UiAtlas::Reset, ServiceTier::Scene);
}  // namespace

namespace {

std::unique_ptr<UiAtlas>& DefaultAtlas() {
    static std::unique_ptr<UiAtlas> atlas;
    return atlas;
}

}  // namespace

std::filesystem::path UiAtlas::AssetRoot() {
    return Resources::AssetDirectory();
}

UiAtlas& UiAtlas::Default() {
    auto& atlas = DefaultAtlas();
    if (!atlas) {
        atlas = std::make_unique<UiAtlas>();
        const auto dir = AssetRoot() / "ui";
        atlas->Load(dir / "ui_atlas.png", dir / "ui_atlas.json");
    }
    return *atlas;
}

void UiAtlas::Reset() {
    DefaultAtlas().reset();
}

bool UiAtlas::Load(const std::filesystem::path& png, const std::filesystem::path& index) {
    _sprites.clear();
    _image = {};
    _texture = 0;
    _renderer = nullptr;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        Log::Warning(fmt::format("[ui] cannot load UI atlas {}: {}", png.string(), stbi_failure_reason()));
        return false;
    }
    _image.width = w;
    _image.height = h;
    _image.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);

    std::ifstream in(index);
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!in || json.is_discarded() || !json.contains("sprites") || !json["sprites"].is_object()) {
        Log::Warning(fmt::format("[ui] UI atlas index {} is missing or not valid JSON", index.string()));
        _image = {};
        return false;
    }
    for (const auto& [name, entry] : json["sprites"].items()) {
        const auto rect = entry.value("rect", std::vector<float>{});
        if (rect.size() != 4 || rect[2] <= 0 || rect[3] <= 0) {
            Log::Warning(fmt::format("[ui] UI atlas sprite \"{}\" has no valid rect; skipped", name));
            continue;
        }
        const auto border = entry.value("border", std::vector<float>{0, 0, 0, 0});
        UiSprite sprite;
        sprite.name = name;
        sprite.uvMin = float2(rect[0] / static_cast<float>(w), rect[1] / static_cast<float>(h));
        sprite.uvMax = float2((rect[0] + rect[2]) / static_cast<float>(w), (rect[1] + rect[3]) / static_cast<float>(h));
        sprite.size = float2(rect[2], rect[3]);
        if (border.size() == 4) sprite.border = float4(border[0], border[1], border[2], border[3]);
        _sprites.emplace(name, std::move(sprite));
    }
    return true;
}

const UiSprite* UiAtlas::Find(std::string_view name) const {
    const auto it = _sprites.find(std::string(name));
    return it != _sprites.end() ? &it->second : nullptr;
}

TextureId UiAtlas::Texture(IRenderer& renderer) {
    if (_image.width == 0) return 0;
    if (_renderer != &renderer || _texture == 0) {
        _renderer = &renderer;
        _texture = renderer.CreateTexture(_image, true);
    }
    return _texture;
}

}  // namespace shoal
