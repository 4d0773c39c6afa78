// One linked shader program, built from GLSL ES 3.00 sources, with its uniform
// locations looked up once by name.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/desktop/GlApi.h"
#include "platform/core/Result.h"

namespace qb {

class GlProgram {
 public:
  explicit GlProgram(GlApi& gl) : _gl(gl) {}
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Attributes are bound to the given locations before linking. On failure, the
  // compiler's or linker's message.
  Result<void> Build(const char* name, const char* vertexSource, const char* fragmentSource,
                     const std::vector<std::pair<GLuint, const char*>>& attributes);
  void Use() const { _gl.UseProgram(_program); }
  // -1 for a uniform the compiler dropped; GL ignores writes to it.
  GLint Uniform(const char* name);

 private:
  Result<GLuint> Compile(GLenum type, const char* source, const char* name);
  GlApi& _gl;
  GLuint _program = 0;
  std::map<std::string, GLint> _uniforms;
};

}  // namespace qb
