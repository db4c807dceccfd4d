/*
 * Turns textures, meshes and draw requests into OpenGL calls, giving callers numeric ids while the
 * GL names stay in maps here. Instance and quad data is packed into float arrays on the CPU,
 * streamed into one buffer for instances and one for quads, and drawn in the order it was given. A
 * draw finds its program by shader name, loading it on first use, and does nothing if that load
 * failed. The drawable size must be set before BeginFrame, which sets the viewport and blend state
 * the later draws rely on. The GL context has to be current from construction through destruction.
 */
#include "platform/sdl/GlRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/Log.h"
#include "platform/sdl/GlShader.h"

namespace shoal {
namespace {

// Ids are unique across every renderer of the run, so a stale id from an earlier window never
// names another window's texture or mesh.
std::atomic<uint32_t> g_nextId{1};

// Both counts are strides shared by an attribute setup and a packing loop: 24 floats are six vec4
// attributes, or 96 bytes an instance. Change CreateMesh and DrawMeshInstanced together for the
// first, the constructor and DrawScreenQuads for the second.
constexpr GLuint kInstanceFloats = 24;  // matrix 16, rectangle 4, colour 4
constexpr GLuint kUiFloats = 8;         // position 2, uv 2, colour 4

// Works on the texture currently bound to GL_TEXTURE_2D, so bind first. The minifying filter must
// be set because GL's default expects mipmaps, and a texture with only level 0 would then be
// incomplete.
void SetFilter(bool smooth) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// GL reads width * height * 4 bytes from a bare pointer, so the buffer size has to match before
// any upload: a 2x3 picture needs exactly 24 bytes. The sides are widened before multiplying so
// the product does not overflow int.
bool ValidImage(const ImageRGBA& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

// With a buffer bound, GL takes the attribute "pointer" as a byte offset into it: Offset(4) is 16
// bytes.
const void* Offset(size_t floats) {
    return reinterpret_cast<const void*>(floats * sizeof(float));
}

}  // namespace

GlRenderer::GlRenderer(std::filesystem::path shaderDirectory, bool gles)
    : _shaderDirectory(std::move(shaderDirectory)), _gles(gles) {
    // One white texel, drawn by TextureName in place of any id that is not in the map.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    SetFilter(false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    // Has to exist before the first CreateMesh, which records this buffer name in each mesh's
    // vertex array. Draws refill it but must keep the same name.
    glGenBuffers(1, &_instanceBuffer);

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiBuffer);
    glBindVertexArray(_uiVao);
    // glVertexAttribPointer records whichever array buffer is bound at the time of the call, so
    // this bind comes before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kUiFloats * sizeof(float), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kUiFloats * sizeof(float), Offset(2));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kUiFloats * sizeof(float), Offset(4));
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    for (auto& [id, texture] : _textures) glDeleteTextures(1, &texture.name);
    for (auto& [id, mesh] : _meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    for (auto& [name, program] : _programs) {
        // Programs that failed to load stay in the map with name 0 and own nothing.
        if (program.name) glDeleteProgram(program.name);
    }
    glDeleteTextures(1, &_white);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteBuffers(1, &_uiBuffer);
    glDeleteVertexArrays(1, &_uiVao);
}

// Returns 0 for a bad image. Ids count up from 1, so 0 is free to mean "no texture" and draws as
// white.
TextureId GlRenderer::CreateTexture(const ImageRGBA& image, bool smooth) {
    if (!ValidImage(image)) {
        Log::Warning(fmt::format("[render] texture with a bad size: {}x{}", image.width, image.height));
        return 0;
    }
    Texture texture{0, image.width, image.height};
    glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    SetFilter(smooth);
    // Rows follow each other without padding, as the size check in ValidImage assumes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    const TextureId id = g_nextId++;
    _textures[id] = texture;
    return id;
}

// An unknown id or a bad image leaves the old picture in place. The id and the filter chosen at
// creation are kept, since both outlive a change of pixels or size.
void GlRenderer::UpdateTexture(TextureId id, const ImageRGBA& image) {
    auto it = _textures.find(id);
    if (it == _textures.end() || !ValidImage(image)) return;
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The same size overwrites the existing storage; another size allocates new storage under the
    // same GL name and records it for the next comparison.
    if (image.width == it->second.width && image.height == it->second.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
        it->second.width = image.width;
        it->second.height = image.height;
    }
}

// Interleaves position and uv, five floats a vertex, and returns 0 if there are no vertices or no
// indices. Vertices beyond the end of the uv list get (0, 0). Indices are 16-bit, so a mesh can
// address at most 65536 vertices.
MeshId GlRenderer::CreateMesh(const MeshData& data) {
    if (data.vertices.empty() || data.triangles.empty()) return 0;
    std::vector<float> vertices;
    vertices.reserve(data.vertices.size() * 5);
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        const float2 uv = i < data.uvs.size() ? data.uvs[i] : float2(0);
        vertices.insert(vertices.end(), {data.vertices[i].x, data.vertices[i].y, data.vertices[i].z, uv.x, uv.y});
    }
    Mesh mesh;
    // Counts indices, not triangles: a quad made of two triangles gives 6.
    mesh.indexCount = static_cast<GLsizei>(data.triangles.size());
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), Offset(3));
    // The index buffer binding is stored in the vertex array itself, so it is made while that
    // array is bound and must not be undone before the array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.triangles.size() * sizeof(uint16_t)),
                 data.triangles.data(), GL_STATIC_DRAW);

    // The per-instance stream: matrix columns, then "_MainTex_UV", then "_Color".
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Attributes 2 to 5 take the matrix columns, 6 the rectangle and 7 the colour, at float
    // offsets 0, 4, 8 and so on up to 20. Divisor 1 advances them once per instance instead of
    // once per vertex.
    for (GLuint k = 0; k < 6; ++k) {
        glEnableVertexAttribArray(2 + k);
        glVertexAttribPointer(2 + k, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float), Offset(4 * k));
        glVertexAttribDivisor(2 + k, 1);
    }
    glBindVertexArray(0);
    const MeshId id = g_nextId++;
    _meshes[id] = mesh;
    return id;
}

void GlRenderer::BeginFrame(const Color& clear) {
    _drawCalls = 0;
    glViewport(0, 0, _drawable.x, _drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that an opaque target stays opaque: source alpha
    // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The returned reference stays valid when more programs are added, because unordered_map does not
// move its elements on insertion.
const GlRenderer::Program& GlRenderer::ProgramFor(const std::string& name) {
    auto it = _programs.find(name);
    if (it != _programs.end()) return it->second;
    // A shader that fails to load is remembered as missing: one log line, then its draws are skipped.
    Program program;
    program.name = GlShader::Load(_shaderDirectory, name, _gles);
    if (program.name) {
        // A uniform the shader does not use yields -1, and GL ignores writes to that location, so
        // a shader need not declare all three.
        program.viewProjection = glGetUniformLocation(program.name, "u_viewProjection");
        program.mainTex = glGetUniformLocation(program.name, "u_mainTex");
        program.screenSize = glGetUniformLocation(program.name, "u_screenSize");
    }
    return _programs.emplace(name, program).first->second;
}

GLuint GlRenderer::TextureName(TextureId id) const {
    const auto it = _textures.find(id);
    return it == _textures.end() ? _white : it->second.name;
}

// Draws as many instances as the shortest of the three lists holds, up to the cap, and drops the
// rest: 10 matrices with 8 rectangles and 10 colours give at most 8.
void GlRenderer::DrawMeshInstanced(const InstancedDraw& draw) {
    const size_t count = std::min(
        {draw.matrices.size(), draw.uvs.size(), draw.colors.size(), static_cast<size_t>(kMaxInstancesPerDraw)});
    const auto mesh = _meshes.find(draw.mesh);
    if (count == 0 || mesh == _meshes.end()) return;
    const Program& program = ProgramFor(draw.shader);
    if (!program.name) return;

    _instanceData.resize(count * kInstanceFloats);
    float* out = _instanceData.data();
    for (size_t i = 0; i < count; ++i) {
        // These float positions, 0, 16 and 20, must agree with the attribute offsets set in
        // CreateMesh.
        std::memcpy(out, &draw.matrices[i][0][0], 16 * sizeof(float));
        std::memcpy(out + 16, &draw.uvs[i][0], 4 * sizeof(float));
        std::memcpy(out + 20, &draw.colors[i][0], 4 * sizeof(float));
        out += kInstanceFloats;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A fresh store each draw, so the driver never waits for the previous draw to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)), _instanceData.data(),
                 GL_STREAM_DRAW);

    // Uniform writes go to the program in use, so this comes before them.
    glUseProgram(program.name);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &_viewProjection[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureName(draw.texture));
    glUniform1i(program.mainTex, 0);
    glBindVertexArray(mesh->second.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->second.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
    ++_drawCalls;
}

void GlRenderer::DrawScreenQuads(std::span<const ScreenQuad> quads) {
    if (quads.empty()) return;
    const Program& program = ProgramFor("UI");
    if (!program.name) return;

    // Each quad becomes two unindexed triangles, six vertices of eight floats, so 3 quads fill 144
    // floats.
    _uiData.resize(quads.size() * 6 * kUiFloats);
    float* out = _uiData.data();
    for (const ScreenQuad& q : quads) {
        // The two triangles share the diagonal from (max.x, min.y) to (min.x, max.y).
        const float corners[6][4] = {
            {q.min.x, q.min.y, q.uvMin.x, q.uvMin.y}, {q.max.x, q.min.y, q.uvMax.x, q.uvMin.y},
            {q.min.x, q.max.y, q.uvMin.x, q.uvMax.y}, {q.max.x, q.min.y, q.uvMax.x, q.uvMin.y},
            {q.max.x, q.max.y, q.uvMax.x, q.uvMax.y}, {q.min.x, q.max.y, q.uvMin.x, q.uvMax.y},
        };
        for (const auto& c : corners) {
            out[0] = c[0];
            out[1] = c[1];
            out[2] = c[2];
            out[3] = c[3];
            out[4] = q.color.r;
            out[5] = q.color.g;
            out[6] = q.color.b;
            out[7] = q.color.a;
            out += kUiFloats;
        }
    }
    glUseProgram(program.name);
    // A zero side is sent as 1, so a shader dividing by the size does not divide by zero.
    glUniform2f(program.screenSize, static_cast<float>(std::max(1, _drawable.x)),
                static_cast<float>(std::max(1, _drawable.y)));
    glUniform1i(program.mainTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiData.size() * sizeof(float)), _uiData.data(),
                 GL_STREAM_DRAW);
    // One draw per run of quads sharing a texture, in the order given.
    size_t first = 0;
    // Only neighbours are merged, because reordering would change what overlaps what. Textures A,
    // A, B, A give three draws, starting at vertices 0, 12 and 18.
    while (first < quads.size()) {
        size_t last = first + 1;
        while (last < quads.size() && quads[last].texture == quads[first].texture) ++last;
        glBindTexture(GL_TEXTURE_2D, TextureName(quads[first].texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((last - first) * 6));
        ++_drawCalls;
        first = last;
    }
    glBindVertexArray(0);
}

ImageRGBA GlRenderer::ReadPixels() const {
    ImageRGBA image;
    image.width = _drawable.x;
    image.height = _drawable.y;
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    // GL returns the bottom row first, so rows are copied in reverse: at height 3, row 0 comes
    // from row 2.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.pixels[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(image.height - 1 - y) * row], row);
    }
    // Alpha still holds what the clear colour and blending left, so it is overwritten to make the
    // picture opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

}  // namespace shoal
