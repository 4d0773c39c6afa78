// One linked shader program, built from GLSL ES 3.00 sources, with its uniform
// locations looked up once by name.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/desktop/GlApi.h"

namespace qb {

class GlProgram {
 public:
  explicit GlProgram(GlApi& gl) : _gl(gl) {}
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Attributes are bound to the given locations before linking. False with the
  // compiler's or linker's message in `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
             const std::vector<std::pair<GLuint, const char*>>& attributes, std::string& error);
  void Use() const { _gl.UseProgram(_program); }
  // -1 for a uniform the compiler dropped; GL ignores writes to it.
  GLint Uniform(const char* name);

 private:
  GLuint Compile(GLenum type, const char* source, const char* name, std::string& error);
  GlApi& _gl;
  GLuint _program = 0;
  std::map<std::string, GLint> _uniforms;
};

}  // namespace qb
