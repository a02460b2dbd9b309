#include "backend/Shader.h"

#include "platform/Log.h"

#include <vector>

namespace qm {

namespace {

// The driver's message about a shader or a program.
std::string infoLog(GLuint object, bool program) {
    GLint len = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    if (program) glGetProgramInfoLog(object, len, nullptr, log.data());
    else glGetShaderInfoLog(object, len, nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum stage, const std::string& name, const std::string& source) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::error("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + infoLog(s, false));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

std::string Shader::header(bool fragment) {
    if (gl::isES()) return fragment ? "#version 300 es\nprecision mediump float;\n" : "#version 300 es\n";
    return "#version 330 core\n";
}

bool Shader::build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody) {
    GLuint vs = compile(GL_VERTEX_SHADER, name, header(false) + vertexBody);
    GLuint fs = compile(GL_FRAGMENT_SHADER, name, header(true) + fragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader still attached lives on with the program, and with it all
    // the driver kept from compiling it (several hundred KiB for each of
    // ours under a software renderer): the linked program needs neither.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::error("Shader " + name + " does not link: " + infoLog(p, true));
        glDeleteProgram(p);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = p;
    return true;
}

} // namespace qm
