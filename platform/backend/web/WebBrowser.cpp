#include "platform/backend/web/WebBrowser.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/core/DebugLog.h"

namespace qb {

namespace {

// With "noopener" window.open answers null even when the tab opened, so there is no
// answer to pass on; a popup blocker that refuses shows the player its own notice.
EM_JS(void, qb_open_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  } catch (e) {
    console.log("[Browser] Cannot open a tab: " + e);
  }
});

}  // namespace

bool WebBrowser::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    _log.Write("[Browser] Refused to open a non-web address");
    return false;
  }
  _log.Write("[Browser] Open " + url);
  qb_open_tab(url.c_str());
  return true;
}

}  // namespace qb
