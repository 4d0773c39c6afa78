#include "platform/backend/web/WebVibration.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>

namespace qb {

namespace {

// The length goes over as a double (a JavaScript number holds every whole millisecond
// a vibration could sensibly last, and more).
EM_JS(void, qb_vibrate, (double milliseconds), {
  try {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") navigator.vibrate(milliseconds);
  } catch (e) {
    console.log("[Vibration] The browser refused: " + e);
  }
});

}  // namespace

void WebVibration::Vibrate(std::int64_t milliseconds) {
  // The browser takes no negative length; 0 would cancel a vibration in progress.
  if (milliseconds <= 0) return;
  qb_vibrate(static_cast<double>(std::min<std::int64_t>(milliseconds, std::int64_t{1} << 40)));
}

}  // namespace qb
