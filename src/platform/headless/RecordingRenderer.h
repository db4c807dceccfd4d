#pragma once

#include <string>
#include <vector>

#include "platform/Renderer.h"

namespace shoal {

// The headless renderer: draws nothing and remembers what was asked, so tests can count draws.
class RecordingRenderer final : public IRenderer {
public:
    struct DrawCall {
        enum class Kind { Instanced, ScreenQuads };
        Kind kind = Kind::Instanced;
        MeshId mesh = 0;
        TextureId texture = 0;
        std::string shader;
        int instances = 0;  // instanced: instance count; screen quads: quad count
    };

    explicit RecordingRenderer(int2 screenSize = {1280, 720}) : _screenSize(screenSize) {}

    TextureId CreateTexture(const ImageRGBA& image, bool smooth) override;
    void UpdateTexture(TextureId texture, const ImageRGBA& image) override;
    MeshId CreateMesh(const MeshData& mesh) override;
    int2 ScreenSize() const override { return _screenSize; }
    void SetScreenSize(int2 size) { _screenSize = size; }

    void BeginFrame(const Color& clear) override;
    void SetViewProjection(const float4x4& viewProjection) override { _viewProjection = viewProjection; }
    void DrawMeshInstanced(const InstancedDraw& draw) override;
    void DrawScreenQuads(std::span<const ScreenQuad> quads) override;
    void EndFrame() override { ++_framesEnded; }

    // Draw calls of the current (or last) frame.
    const std::vector<DrawCall>& Calls() const { return _calls; }
    int InstancedDrawCount() const;
    int InstanceCount() const;
    const Color& ClearColor() const { return _clear; }
    const float4x4& ViewProjection() const { return _viewProjection; }
    int FramesEnded() const { return _framesEnded; }
    // Screen quads of the current frame, as drawn.
    const std::vector<ScreenQuad>& Quads() const { return _quads; }
    const ImageRGBA* Texture(TextureId id) const;

private:
    int2 _screenSize;
    std::vector<DrawCall> _calls;
    std::vector<ScreenQuad> _quads;
    std::vector<ImageRGBA> _textures;
    MeshId _meshes = 0;
    Color _clear{0, 0, 0, 1};
    float4x4 _viewProjection{1.0f};
    int _framesEnded = 0;
};

}  // namespace shoal
