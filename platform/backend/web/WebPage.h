// What the game tells the page around it, and what the page tells the game: the page
// shows a loading line until the game reports it is running, and an error line when the
// game cannot start (no WebGL 2, content that does not load). The page's hide (tab
// switched away, browser closed, phone locked) and its return come back as callbacks;
// on a phone the hide may be the last thing a page ever hears.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qb {

// Shows `message` as the page's error line (and on the console).
void ReportPageFailure(const std::string& message);
// A short line over the game for the player to read once (and the screen reader to say).
void ReportPageNote(const std::string& text);
// The game runs: the loading line goes.
void ReportPageRunning();
// The start, after the download: `done` of `steps` pieces are through (the page's
// loading bar shows it).
void ReportPageStarting(int done, int steps);
// The browser's languages, best first (navigator.languages, else navigator.language).
std::vector<std::string> PageLanguages();

class WebPageLifecycle {
 public:
  // `hidden` runs on visibilitychange to hidden and on pagehide (it may run twice for
  // one hide); `shown` when the page is visible again.
  WebPageLifecycle(std::function<void()> hidden, std::function<void()> shown);
  ~WebPageLifecycle();
  WebPageLifecycle(const WebPageLifecycle&) = delete;
  WebPageLifecycle& operator=(const WebPageLifecycle&) = delete;

  void Dispatch(bool hidden);

 private:
  std::function<void()> _hidden;
  std::function<void()> _shown;
};

}  // namespace qb
