#include "platform/backend/web/WebShare.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

namespace qb {

namespace {

// A refused or cancelled share is the player's choice: a console line, no error.
EM_JS(void, qb_share_text, (const char* utf8), {
  const text = UTF8ToString(utf8);
  const note = function(e) { console.log("[Share] Not shared: " + e); };
  try {
    if (typeof navigator.share === "function") {
      navigator.share({text: text}).catch(note);
    } else if (navigator.clipboard && typeof navigator.clipboard.writeText === "function") {
      navigator.clipboard.writeText(text).catch(note);
    } else {
      console.log("[Share] This browser has neither a share sheet nor a clipboard here");
    }
  } catch (e) {
    note(e);
  }
});

}  // namespace

void WebShare::Share(const std::string& text) { qb_share_text(text.c_str()); }

}  // namespace qb
