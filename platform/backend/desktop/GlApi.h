// The GL ES 3 functions the renderer uses, loaded at run time through a loader (SDL's
// SDL_GL_GetProcAddress on the desktop), so the game links no GL library and the same
// code runs on any ES 3 / WebGL 2 context.
#pragma once

// Keeps the function names in one list and expands it twice: in the struct below into null
// function pointers, and in Load into the lookups that fill them. The renderer and its passes then
// call GL through those members, so a Load that succeeds has to come before the first call. The
// macro stands ahead of the GL header on purpose: it makes the header leave out its function
// declarations, while the pointer types that both expansions need stay available. After the
// include it would have no effect.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

#include "platform/core/Result.h"

namespace qb {

// A row holds the name without its gl prefix, then the same name in capitals, because the
// preprocessor cannot change case and the header spells its pointer types in capitals. BindBuffer
// with BINDBUFFER thus gives the member BindBuffer, the type PFNGLBINDBUFFERPROC and the lookup
// string glBindBuffer. A slip in the second column stops the build, but one in the first may show
// only when Load looks the name up. One new row is enough to add a function, and it also makes
// that function a requirement for starting.
#define QB_GL_FUNCTIONS(X)                                          \
  X(ActiveTexture, ACTIVETEXTURE)                                   \
  X(AttachShader, ATTACHSHADER)                                     \
  X(BindAttribLocation, BINDATTRIBLOCATION)                         \
  X(BindBuffer, BINDBUFFER)                                         \
  X(BindFramebuffer, BINDFRAMEBUFFER)                               \
  X(BindRenderbuffer, BINDRENDERBUFFER)                             \
  X(BlitFramebuffer, BLITFRAMEBUFFER)                               \
  X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                 \
  X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                         \
  X(DeleteRenderbuffers, DELETERENDERBUFFERS)                       \
  X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)               \
  X(GenFramebuffers, GENFRAMEBUFFERS)                               \
  X(GenRenderbuffers, GENRENDERBUFFERS)                             \
  X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE) \
  X(BindTexture, BINDTEXTURE)                                       \
  X(BindVertexArray, BINDVERTEXARRAY)                               \
  X(BlendFunc, BLENDFUNC)                                           \
  X(BufferData, BUFFERDATA)                                         \
  X(BufferSubData, BUFFERSUBDATA)                                   \
  X(Clear, CLEAR)                                                   \
  X(ClearColor, CLEARCOLOR)                                         \
  X(ClearDepthf, CLEARDEPTHF)                                       \
  X(CompileShader, COMPILESHADER)                                   \
  X(CreateProgram, CREATEPROGRAM)                                   \
  X(CreateShader, CREATESHADER)                                     \
  X(DeleteBuffers, DELETEBUFFERS)                                   \
  X(DeleteProgram, DELETEPROGRAM)                                   \
  X(DeleteShader, DELETESHADER)                                     \
  X(DeleteTextures, DELETETEXTURES)                                 \
  X(DeleteVertexArrays, DELETEVERTEXARRAYS)                         \
  X(DepthFunc, DEPTHFUNC)                                           \
  X(DepthMask, DEPTHMASK)                                           \
  X(Disable, DISABLE)                                               \
  X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)             \
  X(DrawArrays, DRAWARRAYS)                                         \
  X(DrawElements, DRAWELEMENTS)                                     \
  X(Enable, ENABLE)                                                 \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)               \
  X(Finish, FINISH)                                                 \
  X(GenBuffers, GENBUFFERS)                                         \
  X(GenTextures, GENTEXTURES)                                       \
  X(GenVertexArrays, GENVERTEXARRAYS)                               \
  X(GenerateMipmap, GENERATEMIPMAP)                                 \
  X(GetError, GETERROR)                                             \
  X(GetIntegerv, GETINTEGERV)                                       \
  X(GetProgramInfoLog, GETPROGRAMINFOLOG)                           \
  X(GetProgramiv, GETPROGRAMIV)                                     \
  X(GetShaderInfoLog, GETSHADERINFOLOG)                             \
  X(GetShaderiv, GETSHADERIV)                                       \
  X(GetString, GETSTRING)                                           \
  X(GetUniformLocation, GETUNIFORMLOCATION)                         \
  X(LinkProgram, LINKPROGRAM)                                       \
  X(PixelStorei, PIXELSTOREI)                                       \
  X(ReadPixels, READPIXELS)                                         \
  X(Scissor, SCISSOR)                                               \
  X(ShaderSource, SHADERSOURCE)                                     \
  X(TexImage2D, TEXIMAGE2D)                                         \
  X(TexParameteri, TEXPARAMETERI)                                   \
  X(Uniform1f, UNIFORM1F)                                           \
  X(Uniform1i, UNIFORM1I)                                           \
  X(Uniform2f, UNIFORM2F)                                           \
  X(Uniform3f, UNIFORM3F)                                           \
  X(Uniform4f, UNIFORM4F)                                           \
  X(UniformMatrix3fv, UNIFORMMATRIX3FV)                             \
  X(UniformMatrix4fv, UNIFORMMATRIX4FV)                             \
  X(UseProgram, USEPROGRAM)                                         \
  X(VertexAttrib4f, VERTEXATTRIB4F)                                 \
  X(VertexAttribPointer, VERTEXATTRIBPOINTER)                       \
  X(Viewport, VIEWPORT)

// Load fills the members in list order, so one that fails midway leaves the rows before the
// missing function set and those after it null. GlRenderer::ReleaseTarget tests for such a null
// when it cleans up after a failed load. Loader is a plain function pointer, so a lambda that
// captures anything cannot be passed.
struct GlApi {
  using Loader = void* (*)(const char* name);

// The row for Clear becomes PFNGLCLEARPROC Clear = nullptr, so a call through the table reads like
// the GL name without its prefix.
#define QB_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
  QB_GL_FUNCTIONS(QB_GL_MEMBER)
#undef QB_GL_MEMBER

  // Loads every function; the first missing one's name when one is missing.
  Result<void> Load(Loader loader);
};

}  // namespace qb
