/*
 * Builds shader programs from GLSL source and feeds them values. Build compiles both stages
 * through Compile, links them, and swaps the result in only once everything has succeeded. The
 * setters find their location through Uniform's cache and write to whichever program is current,
 * so Use has to come first. Everything here needs a current GL context, the destructor included.
 */
#include "app/window/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace hy::gfx {

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(s, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
            log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const std::string& vertex, const std::string& fragment,
                      std::string& error) {
  const std::string header = "#version 330 core\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
  if (!vs) {
    error = std::string(name) + ": " + error;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + ": " + error;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Bindings take effect only at linking, so they come before it. The numbers match the attribute
  // slots GpuCache fills for its meshes.
  glBindAttribLocation(p, 0, "aPosition");
  glBindAttribLocation(p, 1, "aNormal");
  glBindAttribLocation(p, 2, "aUv");
  glBindAttribLocation(p, 3, "aColor");
  glLinkProgram(p);
  // Only marks the shaders: being attached, they live on until the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(p, length, nullptr, log.data());
    error = std::string(name) + ": link: " + log.data();
    glDeleteProgram(p);
    return false;
  }
  // A failed rebuild returns before this point, so the old program stays usable.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  // Locations belong to one linked program; the old ones could name other uniforms in the new one.
  uniforms_.clear();
  return true;
}

void GlProgram::Use() const {
  glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int loc = glGetUniformLocation(id_, name);
  // A miss is kept as well: -1 is not asked for again, and GL ignores writes to it.
  uniforms_.emplace(name, loc);
  return loc;
}

// GL checks the type: an int written to a float uniform is an error, so pass 1.0f there, not 1.
void GlProgram::Set(const char* name, int v) {
  glUniform1i(Uniform(name), v);
}
void GlProgram::Set(const char* name, float v) {
  glUniform1f(Uniform(name), v);
}
void GlProgram::Set(const char* name, float x, float y) {
  glUniform2f(Uniform(name), x, y);
}
void GlProgram::Set(const char* name, float x, float y, float z) {
  glUniform3f(Uniform(name), x, y, z);
}
void GlProgram::Set(const char* name, float x, float y, float z, float w) {
  glUniform4f(Uniform(name), x, y, z, w);
}
void GlProgram::SetMat4(const char* name, const float* m) {
  // Not transposed: the 16 floats are read column by column.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m);
}
void GlProgram::SetMat3(const char* name, const float* m) {
  glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, m);
}

void GlProgram::SetVec3Array(const char* name, int count, const float* v) {
  if (count > 0) glUniform3fv(Uniform(name), count, v);
}
void GlProgram::SetVec4Array(const char* name, int count, const float* v) {
  if (count > 0) glUniform4fv(Uniform(name), count, v);
}

}  // namespace hy::gfx
