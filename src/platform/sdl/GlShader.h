#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace shoal {

// A linked shader program from <dir>/<name>.vert and .frag. The files are written for OpenGL 3.3
// core; for OpenGL ES 3.0 only their #version line changes.
class GlShader {
public:
    // 0 with a log line when a file is missing or does not compile or link.
    static GLuint Load(const std::filesystem::path& directory, const std::string& name, bool gles);
    // The source with its #version line set for the context.
    static std::string ForContext(std::string_view source, bool gles);
};

}  // namespace shoal
