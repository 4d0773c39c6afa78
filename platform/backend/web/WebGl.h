// The WebGL 2 context of the page's canvas and the GL function loader for it. The GL ES
// 3 renderer loads its functions through a loader on every platform; in the browser the
// functions are emscripten's own WebGL bindings, so the loader is a table of them.
#pragma once

#include <string>

#include "platform/core/Result.h"

namespace qb {

// The address of one of the renderer's GL functions ("glDrawElements"), or null for a
// name the renderer does not use.
void* WebGlProcAddress(const char* name);

class WebGlContext {
 public:
  // Creates a WebGL 2 context on the canvas (a CSS selector such as "#canvas") and makes
  // it current; fails with the reason when the browser offers no WebGL 2.
  Result<void> Create(const char* canvas);
  ~WebGlContext();
  bool Lost() const;

 private:
  int _context = 0;
};

}  // namespace qb
