/*
 * Compiles two shaders and links them into the program that Use and Uniform work with, so Build
 * has to succeed before either is called. A failed step returns GL's own log, cut to fit a
 * 2048-byte buffer, under the caller's name for the program.
 */
#include "platform/backend/desktop/GlProgram.h"

namespace qb {

GlProgram::~GlProgram() {
  // This also frees a program that failed to link, which Build leaves in _program.
  if (_program) _gl.DeleteProgram(_program);
}

Result<GLuint> GlProgram::Compile(GLenum type, const char* source, const char* name) {
  GLuint shader = _gl.CreateShader(type);
  _gl.ShaderSource(shader, 1, &source, nullptr);
  _gl.CompileShader(shader);
  GLint ok = 0;
  _gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    _gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    _gl.DeleteShader(shader);
    return Fail(std::string("the ") + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + log);
  }
  return shader;
}

Result<void> GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                              const std::vector<std::pair<GLuint, const char*>>& attributes) {
  Result<GLuint> compiledVs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  if (!compiledVs) return Fail(compiledVs.Error());
  const GLuint vs = *compiledVs;
  Result<GLuint> compiledFs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (!compiledFs) {
    // No program holds the vertex shader yet, so it has to be deleted here.
    _gl.DeleteShader(vs);
    return Fail(compiledFs.Error());
  }
  const GLuint fs = *compiledFs;
  _program = _gl.CreateProgram();
  _gl.AttachShader(_program, vs);
  _gl.AttachShader(_program, fs);
  for (const auto& [location, attribute] : attributes) _gl.BindAttribLocation(_program, location, attribute);
  _gl.LinkProgram(_program);
  // Attached shaders are only marked by this and go away together with the program.
  _gl.DeleteShader(vs);
  _gl.DeleteShader(fs);
  GLint ok = 0;
  _gl.GetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    _gl.GetProgramInfoLog(_program, sizeof log, nullptr, log);
    return Fail(std::string("the ") + name + " shader program does not link: " + log);
  }
  return {};
}

GLint GlProgram::Uniform(const char* name) {
  auto it = _uniforms.find(name);
  if (it != _uniforms.end()) return it->second;
  GLint location = _gl.GetUniformLocation(_program, name);
  // A result of -1 is stored too, so a dropped uniform is looked up just once.
  _uniforms[name] = location;
  return location;
}

}  // namespace qb
