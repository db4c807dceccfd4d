#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace shoal {

using TextureId = uint32_t;  // 0: no texture (draws as plain white)
using MeshId = uint32_t;     // 0: no mesh

struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom
};

struct MeshData {
    std::vector<float3> vertices;
    std::vector<float3> normals;
    std::vector<float2> uvs;
    std::vector<uint16_t> triangles;
};

// One instanced draw: the same mesh up to kMaxInstancesPerDraw times, each with its own matrix,
// atlas rectangle ("_MainTex_UV", scale and offset of the quad's texture coordinates) and colour ("_Color").
struct InstancedDraw {
    MeshId mesh = 0;
    TextureId texture = 0;
    std::string shader;  // e.g. "mc/InstancedShader"
    std::span<const float4x4> matrices;
    std::span<const float4> uvs;
    std::span<const float4> colors;
};
inline constexpr int kMaxInstancesPerDraw = 1023;

// A screen-space textured quad for the user interface, in pixels with the origin top-left.
struct ScreenQuad {
    float2 min{0, 0};
    float2 max{0, 0};
    float2 uvMin{0, 0};
    float2 uvMax{1, 1};
    Color color{1, 1, 1, 1};
    TextureId texture = 0;
};

// What the game draws with. The window backend draws through OpenGL; the headless one records.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    virtual TextureId CreateTexture(const ImageRGBA& image, bool smooth) = 0;
    virtual void UpdateTexture(TextureId texture, const ImageRGBA& image) = 0;
    virtual MeshId CreateMesh(const MeshData& mesh) = 0;

    // Drawable size in pixels.
    virtual int2 ScreenSize() const = 0;

    virtual void BeginFrame(const Color& clear) = 0;
    virtual void SetViewProjection(const float4x4& viewProjection) = 0;
    virtual void DrawMeshInstanced(const InstancedDraw& draw) = 0;
    // Drawn in order over everything drawn before in the frame; consecutive quads of one texture batch.
    virtual void DrawScreenQuads(std::span<const ScreenQuad> quads) = 0;
    virtual void EndFrame() = 0;
};

}  // namespace shoal
