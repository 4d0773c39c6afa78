/*
 * Hands the outbox's beacons to the browser and reads the page's own endpoint setting, turning
 * JavaScript answers into plain C++ values.
 */
#include "platform/backend/web/WebBeacon.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

namespace qb {

namespace {

// Only an explicit false counts as offline; a browser that does not tell is taken as online.
EM_JS(int, qb_beacon_online, (), { return navigator.onLine === false ? 0 : 1; });

EM_JS(int, qb_beacon_send, (const char* url, const char* body), {
  try {
    // A missing sendBeacon counts as a refusal, so the outbox keeps its events.
    if (typeof navigator.sendBeacon !== "function") return 0;
    return navigator.sendBeacon(UTF8ToString(url), UTF8ToString(body)) ? 1 : 0;
  } catch (e) {
    console.log("[Analytics outbox] sendBeacon: " + e);
    return 0;
  }
});

EM_JS(char*, qb_page_analytics_endpoint, (), {
  var url = Module.quorbleAnalyticsEndpoint;
  if (typeof url !== "string" || url === "") return 0;
  var size = lengthBytesUTF8(url) + 1;
  var buffer = _malloc(size);
  stringToUTF8(url, buffer, size);
  return buffer;
});

}  // namespace

bool WebBeacon::Online() { return qb_beacon_online() != 0; }

bool WebBeacon::Send(const std::string& url, const std::string& body) { return qb_beacon_send(url.c_str(), body.c_str()) != 0; }

// The script returns null when nothing usable is set, which becomes "" here.
std::string PageAnalyticsEndpoint() {
  char* text = qb_page_analytics_endpoint();
  std::string url = text ? text : "";
  std::free(text);
  return url;
}

}  // namespace qb
