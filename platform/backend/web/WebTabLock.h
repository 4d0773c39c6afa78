// One tab plays. Two tabs of the page would each hold the whole store in memory and
// write it back in turn, so the last writer would wipe what the other earned. Before the
// game opens its store, the page asks the browser for an exclusive Web Lock; the lock
// lives as long as the page, and the browser drops it when the tab closes or crashes,
// so nothing can leave the game locked out.
//
// A tab that finds the lock taken draws a notice over the page ("open in another tab")
// and queues for the lock; when the other tab goes away the notice lifts and this tab
// starts, reading the store as the other one left it. It never takes the lock away from
// a running tab: that tab may still be writing its last frame.
//
// Without Web Locks (an old browser, or a page served over plain http from another
// machine, which is no secure context) the tabs share a lease in localStorage instead:
// the owner renews it every second and gives it up when its page goes away, and a tab
// that is not the owner shows the same notice and never starts the game, so it never
// writes the store; it takes over once the lease is given up, or left unrenewed for a
// minute and a half (an owner closed without a word, or hidden for good).
#pragma once

#include <functional>

namespace qb {

class WebTabLock {
 public:
  static constexpr const char* LOCK_NAME = "quorble.play";

  // Calls `play` once, when this tab holds the lock (never from inside this call).
  static void WhenThisTabPlays(std::function<void()> play);
};

}  // namespace qb
