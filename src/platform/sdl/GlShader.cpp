/*
 * Builds a GL program from a vertex and a fragment text file: both are read, fitted to the
 * context's GLSL version, compiled and then linked. A failure at any step is logged, releases the
 * GL objects made so far and ends in 0, so callers need only test the result. Loading needs a
 * current GL context; the version rewrite is plain text work.
 */
#include "platform/sdl/GlShader.h"

#include <fmt/format.h>

#include <vector>

#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace shoal {
namespace {

bool ReadText(const std::filesystem::path& path, std::string& out) {
    auto text = SafeFile::Load(path, FileKind::Layout, {"[render] shader:", "", true});
    if (!text) return false;
    out = std::move(*text);
    return true;
}

// On success the caller owns the shader and must delete it.
GLuint Compile(GLenum type, const std::string& source, const std::string& label) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero but may itself be 0; keeping at least
        // one zeroed char leaves a valid empty string to print.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Warning(fmt::format("[render] shader {} does not compile: {}", label, log.data()));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The precision line is added because ES fragment shaders have no default precision for float.
// "#version 330 core" becomes two lines, so line numbers in ES compile messages run one higher
// than in the file.
std::string GlShader::ForContext(std::string_view source, bool gles) {
    if (!gles) return std::string(source);
    std::string out(source);
    const size_t at = out.find("#version");
    if (at == std::string::npos) return "#version 300 es\nprecision highp float;\n" + out;
    const size_t end = out.find('\n', at);
    out.replace(at, end == std::string::npos ? std::string::npos : end - at, "#version 300 es\nprecision highp float;");
    return out;
}

GLuint GlShader::Load(const std::filesystem::path& directory, const std::string& name, bool gles) {
    std::string vertexSource, fragmentSource;
    const auto vertexPath = directory / (name + ".vert");
    const auto fragmentPath = directory / (name + ".frag");
    if (!ReadText(vertexPath, vertexSource) || !ReadText(fragmentPath, fragmentSource)) {
        Log::Warning(fmt::format("[render] shader files missing: {}", (directory / name).string()));
        return 0;
    }
    const GLuint vertex = Compile(GL_VERTEX_SHADER, ForContext(vertexSource, gles), name + ".vert");
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, ForContext(fragmentSource, gles), name + ".frag");
    // Both stages are compiled before this test, so errors in both files are logged in one run.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Warning(fmt::format("[render] shader {} does not link: {}", name, log));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace shoal
