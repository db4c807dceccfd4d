#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"

namespace shoal {

// The renderer over an OpenGL 3.3 core (or OpenGL ES 3.0) context that is current on this thread.
// Everything is drawn with straight alpha blending and no depth test: callers sort.
// Texture coordinates: (0, 0) is the picture's top-left texel, since pictures arrive top row first.
class GlRenderer final : public IRenderer {
public:
    GlRenderer(std::filesystem::path shaderDirectory, bool gles);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    TextureId CreateTexture(const ImageRGBA& image, bool smooth) override;
    void UpdateTexture(TextureId texture, const ImageRGBA& image) override;
    MeshId CreateMesh(const MeshData& mesh) override;
    int2 ScreenSize() const override { return _drawable; }

    void BeginFrame(const Color& clear) override;
    void SetViewProjection(const float4x4& viewProjection) override { _viewProjection = viewProjection; }
    void DrawMeshInstanced(const InstancedDraw& draw) override;
    void DrawScreenQuads(std::span<const ScreenQuad> quads) override;
    void EndFrame() override {}

    // The backend tells the drawable size (pixels, high-DPI aware) before each frame.
    void SetDrawableSize(int2 size) { _drawable = size; }
    // The frame drawn so far, top row first, opaque.
    ImageRGBA ReadPixels() const;
    int DrawCallsThisFrame() const { return _drawCalls; }

private:
    struct Texture {
        GLuint name = 0;
        int width = 0;
        int height = 0;
    };
    struct Mesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };
    struct Program {
        GLuint name = 0;
        GLint viewProjection = -1;
        GLint mainTex = -1;
        GLint screenSize = -1;
    };

    const Program& ProgramFor(const std::string& name);
    GLuint TextureName(TextureId id) const;

    std::filesystem::path _shaderDirectory;
    bool _gles = false;
    int2 _drawable{1280, 720};
    float4x4 _viewProjection{1.0f};
    std::unordered_map<TextureId, Texture> _textures;
    std::unordered_map<MeshId, Mesh> _meshes;
    std::unordered_map<std::string, Program> _programs;
    GLuint _white = 0;
    GLuint _instanceBuffer = 0;
    std::vector<float> _instanceData;
    GLuint _uiVao = 0;
    GLuint _uiBuffer = 0;
    std::vector<float> _uiData;
    int _drawCalls = 0;
};

}  // namespace shoal
