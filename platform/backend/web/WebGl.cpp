#include "platform/backend/web/WebGl.h"

#include <emscripten/html5.h>

#include <cstring>

// Emscripten's GL entry points, declared by the header with prototypes. GlApi.h asks the
// same header for no prototypes; it is already included here, so its own define is moot.
#include <GLES3/gl3.h>
#undef GL_GLES_PROTOTYPES
#include "platform/backend/desktop/GlApi.h"

namespace qb {

namespace {

struct Entry {
  const char* name;
  void* address;
};

#define QB_GL_ENTRY(name, upper) {"gl" #name, reinterpret_cast<void*>(&gl##name)},
const Entry GL_ENTRIES[] = {QB_GL_FUNCTIONS(QB_GL_ENTRY)};
#undef QB_GL_ENTRY

}  // namespace

void* WebGlProcAddress(const char* name) {
  for (const Entry& e : GL_ENTRIES)
    if (std::strcmp(e.name, name) == 0) return e.address;
  return nullptr;
}

Result<void> WebGlContext::Create(const char* canvas) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  // The renderer draws straight into the canvas's own multisampled buffer, which the
  // browser resolves once when it shows the frame: no target of ours, no blit. Its depth
  // buffer is the one the meshes test against; nothing uses a stencil.
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  // A phone without a fast GPU still plays: the game draws little.
  attributes.failIfMajorPerformanceCaveat = EM_FALSE;
  // The renderer needs nothing beyond WebGL 2 itself. Enabling every extension the
  // browser offers, one call each, took about 100 ms of the start at 4x CPU here.
  attributes.enableExtensionsByDefault = EM_FALSE;
  // The page has made the canvas's context with these same attributes while the game's
  // files loaded (web/index.html); asked again, the browser hands back that one.
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attributes);
  if (context <= 0) return Fail("this browser cannot start WebGL 2 (error " + std::to_string(static_cast<long>(context)) + ")");
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(context);
    return Fail("the WebGL 2 context cannot be made current");
  }
  _context = static_cast<int>(context);
  return {};
}

WebGlContext::~WebGlContext() {
  if (_context > 0) emscripten_webgl_destroy_context(_context);
}

bool WebGlContext::Lost() const { return _context > 0 && emscripten_is_webgl_context_lost(_context); }

}  // namespace qb
