#pragma once

#include <string>
#include <unordered_map>

namespace hy::gfx {

// A linked GLSL program and the locations of its uniforms, looked up once by name.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure returns false and leaves the driver's log in `error`.
  bool Build(const char* name, const std::string& vertex, const std::string& fragment,
             std::string& error);
  void Use() const;
  unsigned id() const { return id_; }
  // -1 for a uniform the program does not have (the compiler may drop unused ones).
  int Uniform(const char* name);

  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, float x, float y);
  void Set(const char* name, float x, float y, float z);
  void Set(const char* name, float x, float y, float z, float w);
  void SetMat4(const char* name, const float* m);
  void SetMat3(const char* name, const float* m);
  // `count` vec3s or vec4s into an array uniform, from its first element's name ("uLamp[0]").
  void SetVec3Array(const char* name, int count, const float* v);
  void SetVec4Array(const char* name, int count, const float* v);

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace hy::gfx
