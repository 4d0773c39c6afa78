#include "platform/backend/web/WebMotionPreference.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

namespace qb {

namespace {

// A browser without matchMedia, or one that does not know the query, has no wish.
EM_JS(int, qb_prefers_reduced_motion, (), {
  try {
    return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

}  // namespace

bool WebMotionPreference::PrefersReducedMotion() const { return qb_prefers_reduced_motion() != 0; }

}  // namespace qb
