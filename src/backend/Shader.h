#pragma once
// A linked GLSL program. The bodies are written once and compile as
// `#version 330 core` on the desktop and `#version 300 es` on phones: the
// version line (and the ES precision line) is prepended at load.
#include <string>

#include "backend/Gl.h"

namespace qm {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles and links; logs the driver's messages with `name` and returns
    // false when either stage fails.
    bool build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody);
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

    // The lines put in front of every shader body for the current context.
    static std::string header(bool fragment);

private:
    GLuint program_ = 0;
};

} // namespace qm
