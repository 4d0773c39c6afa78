/*
 * Passes the game's state out to the hosting page and the page's visibility back in. A report
 * becomes a kind and a text for the page's status function, if it defines one; a failure goes to
 * stderr as well. The other way, a WebPageLifecycle registers browser listeners that hold its
 * address and call the exported function, which dispatches to the hidden or shown callback until
 * the destructor removes them.
 */
#include "platform/backend/web/WebPage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>

// The page's listeners call back into the game through this export.
extern "C" EMSCRIPTEN_KEEPALIVE void qb_web_page_event(qb::WebPageLifecycle* lifecycle, int hidden) {
  lifecycle->Dispatch(hidden != 0);
}

namespace qb {

namespace {

// The page defines Module.quorbleStatus(kind, text); without it the console is all.
EM_JS(void, qb_page_status, (const char* kind, const char* text), {
  if (typeof Module.quorbleStatus === "function") Module.quorbleStatus(UTF8ToString(kind), UTF8ToString(text));
});

// The size counts UTF-8 bytes plus the terminator. The buffer comes from the module's heap, and
// the caller frees it.
EM_JS(char*, qb_page_languages, (), {
  var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
  var text = Array.prototype.join.call(list, ",");
  var size = lengthBytesUTF8(text) + 1;
  var buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});

// Both functions are kept under the lifecycle's address, because removeEventListener needs the
// same function objects that were added.
EM_JS(void, qb_page_listen, (void* lifecycle), {
  var onVisibility = function() { _qb_web_page_event(lifecycle, document.visibilityState === "hidden" ? 1 : 0); };
  var onHide = function() { _qb_web_page_event(lifecycle, 1); };
  document.addEventListener("visibilitychange", onVisibility);
  window.addEventListener("pagehide", onHide);
  Module.qbPageListeners = Module.qbPageListeners || {};
  Module.qbPageListeners[lifecycle] = [onVisibility, onHide];
});

EM_JS(void, qb_page_unlisten, (void* lifecycle), {
  var l = Module.qbPageListeners && Module.qbPageListeners[lifecycle];
  if (!l) return;
  document.removeEventListener("visibilitychange", l[0]);
  window.removeEventListener("pagehide", l[1]);
  delete Module.qbPageListeners[lifecycle];
});

}  // namespace

void ReportPageFailure(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  qb_page_status("error", message.c_str());
}

void ReportPageNote(const std::string& text) { qb_page_status("note", text.c_str()); }

void ReportPageRunning() { qb_page_status("running", ""); }

// Splits the list at commas and drops empty pieces: "es-ES,en" gives two entries, and a browser
// that names no language gives an empty vector.
std::vector<std::string> PageLanguages() {
  char* text = qb_page_languages();
  std::vector<std::string> out;
  std::string one;
  for (const char* c = text; c && *c; ++c) {
    if (*c == ',') {
      if (!one.empty()) out.push_back(one);
      one.clear();
    } else {
      one += *c;
    }
  }
  if (!one.empty()) out.push_back(one);
  std::free(text);
  return out;
}

void ReportPageStarting(int done, int steps) {
  const std::string text = std::to_string(done) + "/" + std::to_string(steps);
  qb_page_status("starting", text.c_str());
}

// The listeners keep this raw address, so the object must stay where it is until its destructor
// has run.
WebPageLifecycle::WebPageLifecycle(std::function<void()> hidden, std::function<void()> shown)
    : _hidden(std::move(hidden)), _shown(std::move(shown)) {
  qb_page_listen(this);
}

WebPageLifecycle::~WebPageLifecycle() { qb_page_unlisten(this); }

void WebPageLifecycle::Dispatch(bool hidden) {
  const std::function<void()>& f = hidden ? _hidden : _shown;
  if (f) f();
}

}  // namespace qb
