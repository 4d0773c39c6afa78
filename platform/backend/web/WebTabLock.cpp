#include "platform/backend/web/WebTabLock.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <memory>
#include <utility>

// The page's lock request calls back into the game through this export, once.
extern "C" EMSCRIPTEN_KEEPALIVE void qb_web_tab_plays(std::function<void()>* play) {
  std::unique_ptr<std::function<void()>> owned(play);
  (*owned)();
}

namespace qb {

namespace {

// The notice is plain page markup in the game's colours: it must be readable before
// (and without) the game's renderer, in a tab that has not started the game at all.
EM_JS(void, qb_tab_lock_request, (const char* name, void* callback), {
  var lockName = UTF8ToString(name);
  var notice = null;
  function showNotice() {
    if (notice) return;
    notice = document.createElement("div");
    notice.id = "quorble-other-tab";
    notice.setAttribute("role", "alert");
    notice.style.cssText = "position:fixed;left:0;top:0;right:0;bottom:0;z-index:10;display:flex;align-items:center;justify-content:center;" +
      "padding:24px;box-sizing:border-box;background:linear-gradient(#A08CFF,#FFC09F);" +
      "font:600 20px/1.4 system-ui,-apple-system,'Segoe UI',Roboto,sans-serif;color:#2B2D42;text-align:center;";
    var card = document.createElement("div");
    card.style.cssText = "max-width:420px;background:#FFFFFF;border-radius:28px;padding:28px 24px;" +
      "box-shadow:0 8px 32px rgba(20,24,48,0.25);";
    var title = document.createElement("div");
    title.textContent = "Quorble is open in another tab";
    title.style.cssText = "font-size:26px;font-weight:700;margin-bottom:12px;";
    var body = document.createElement("div");
    body.textContent = "Keep playing there. When you close that tab, the game carries on here with your coins.";
    body.style.cssText = "color:#787C92;";
    card.appendChild(title);
    card.appendChild(body);
    notice.appendChild(card);
    document.body.appendChild(notice);
  }
  /* Without Web Locks the tabs share one lease in localStorage: the owner renews it
     every second and gives it up when its page goes away; a waiting tab claims it once it
     is given up or has not been renewed for STALE_MS (an owner hidden for good: a hidden
     page's timers may slow to one a minute, so the lease outlasts that). A claim counts
     only if it still stands a moment later, so two tabs opened at once cannot both win.
     An owner that finds its lease taken (it was frozen past STALE_MS) reloads, and then
     waits like any other tab: it never writes the store again under another owner. */
  function leaseInStorage() {
    var KEY = lockName + ".owner";
    var BEAT_MS = 1000, CONFIRM_MS = 200, STALE_MS = 90000;
    var me = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2);
    var owner = false, confirming = false;
    function read() {
      try { return JSON.parse(localStorage.getItem(KEY)); } catch (e) { return null; }
    }
    function write(lease) {
      try { localStorage.setItem(KEY, JSON.stringify(lease)); return true; } catch (e) { return false; }
    }
    function free(lease) {
      return !lease || typeof lease.id !== "string" || typeof lease.beat !== "number" || lease.id === me ||
             Date.now() - lease.beat > STALE_MS || lease.beat > Date.now() + STALE_MS;
    }
    function stillMine() {
      var lease = read();
      return lease && lease.id === me;
    }
    function renew() {
      if (!owner) return;
      if (!stillMine()) {
        console.log("[Tabs] Another tab took the game over while this one was away; this tab reloads and waits.");
        owner = false;
        location.reload();
        return;
      }
      write({ id: me, beat: Date.now() });
    }
    function tryClaim() {
      if (owner || confirming || !free(read())) return;
      if (!write({ id: me, beat: Date.now() })) {
        console.log("[Tabs] localStorage cannot be written here: a second tab of the game is not kept out.");
        owner = true;
        start();
        return;
      }
      confirming = true;
      setTimeout(function() {
        confirming = false;
        if (!stillMine()) return;
        owner = true;
        setInterval(renew, BEAT_MS);
        document.addEventListener("visibilitychange", renew);
        window.addEventListener("pagehide", function() {
          if (owner && stillMine()) localStorage.removeItem(KEY);
          owner = false;
        });
        if (notice) console.log("[Tabs] The other tab closed; the game starts here.");
        start();
      }, CONFIRM_MS);
    }
    tryClaim();
    setTimeout(function() {
      if (owner) return;
      showNotice();
      console.log("[Tabs] The game is open in another tab; this tab waits until that one closes.");
      window.addEventListener("storage", function(e) { if (e.key === KEY || e.key === null) tryClaim(); });
      setInterval(tryClaim, BEAT_MS);
    }, CONFIRM_MS * 2);
  }
  var started = false;
  function start() {
    if (started) return;
    started = true;
    if (notice) {
      notice.remove();
      notice = null;
    }
    try {
      _qb_web_tab_plays(callback);
    } catch (e) {
      // Thrown inside the lock's callback it would end the lock; the page's error
      // handler still hears of it.
      setTimeout(function() { throw e; });
    }
  }
  var held = function() { return new Promise(function() {}); };
  var locks = navigator.locks;
  if (!locks || typeof locks.request !== "function") {
    console.log("[Tabs] This browser offers no Web Locks here (an old browser, or a page not served over https): " +
                "tabs are kept apart through localStorage instead.");
    leaseInStorage();
    return;
  }
  /* A page whose storage the browser denies (embedded in another site's page, say) is
     refused the lock as well ("The request was denied."): it plays, without saving. */
  function refused(e) {
    console.log("[Tabs] The browser refused this page a Web Lock (" + (e && e.message ? e.message : String(e)) +
                "): tabs are kept apart through localStorage instead, where it can.");
    leaseInStorage();
  }
  locks.request(lockName, { ifAvailable: true }, function(lock) {
    if (lock) {
      start();
      return held();
    }
    showNotice();
    console.log("[Tabs] The game is open in another tab; this tab waits until that one closes.");
    locks.request(lockName, function() {
      console.log("[Tabs] The other tab closed; the game starts here.");
      start();
      return held();
    }).catch(refused);
    return undefined;
  }).catch(refused);
});

}  // namespace

void WebTabLock::WhenThisTabPlays(std::function<void()> play) {
  qb_tab_lock_request(LOCK_NAME, new std::function<void()>(std::move(play)));
}

}  // namespace qb
