/*
 * Keeps textures for the renderer's whole life, but draw calls and quads only until the next
 * BeginFrame, which empties both lists. Counts are worked out from the recorded calls on demand,
 * and empty draws leave no record.
 */
#include "platform/headless/RecordingRenderer.h"

namespace shoal {

TextureId RecordingRenderer::CreateTexture(const ImageRGBA& image, bool /*smooth*/) {
    _textures.push_back(image);
    // The size after the push is the id: the first texture gets 1, and 0 stays invalid.
    return static_cast<TextureId>(_textures.size());
}

void RecordingRenderer::UpdateTexture(TextureId texture, const ImageRGBA& image) {
    if (texture == 0 || texture > _textures.size()) return;
    _textures[texture - 1] = image;
}

MeshId RecordingRenderer::CreateMesh(const MeshData& /*mesh*/) {
    return ++_meshes;
}

void RecordingRenderer::BeginFrame(const Color& clear) {
    _clear = clear;
    _calls.clear();
    _quads.clear();
}

void RecordingRenderer::DrawMeshInstanced(const InstancedDraw& draw) {
    const int count = static_cast<int>(draw.matrices.size());
    if (count == 0) return;
    _calls.push_back({DrawCall::Kind::Instanced, draw.mesh, draw.texture, draw.shader, count});
}

void RecordingRenderer::DrawScreenQuads(std::span<const ScreenQuad> quads) {
    if (quads.empty()) return;
    // One call stands for the whole batch and carries only the first quad's texture.
    _calls.push_back({DrawCall::Kind::ScreenQuads, 0, quads.front().texture, {}, static_cast<int>(quads.size())});
    _quads.insert(_quads.end(), quads.begin(), quads.end());
}

int RecordingRenderer::InstancedDrawCount() const {
    int n = 0;
    for (const auto& c : _calls) n += c.kind == DrawCall::Kind::Instanced ? 1 : 0;
    return n;
}

int RecordingRenderer::InstanceCount() const {
    int n = 0;
    for (const auto& c : _calls) n += c.kind == DrawCall::Kind::Instanced ? c.instances : 0;
    return n;
}

const ImageRGBA* RecordingRenderer::Texture(TextureId id) const {
    if (id == 0 || id > _textures.size()) return nullptr;
    // Points into the vector, so it holds only until the next CreateTexture, which may move the
    // elements.
    return &_textures[id - 1];
}

}  // namespace shoal
