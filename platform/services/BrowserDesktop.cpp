#include "platform/services/BrowserDesktop.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/DebugLog.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#define QB_HAS_FORK 1
#endif

namespace qb {

bool BrowserDesktop::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    _log.Write("[Browser] Refused to open a non-web address");
    return false;
  }
#ifdef QB_HAS_FORK
  // The opener is detached through a double fork, so the game neither waits for the
  // browser nor leaves a zombie behind.
  // Everything the child needs is prepared before the fork: between fork and exec only
  // async-signal-safe calls are allowed in a program with other threads.
  std::vector<char*> argv{const_cast<char*>(_opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
  const pid_t child = fork();
  if (child < 0) {
    _log.Write(std::string("[Browser] Cannot start ") + _opener + ": " + std::strerror(errno));
    return false;
  }
  if (child == 0) {
    if (fork() != 0) _exit(0);
    setsid();
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  _log.Write("[Browser] Open " + url);
  return true;
#else
  _log.Write("[Browser] No browser opener on this platform");
  return false;
#endif
}

}  // namespace qb
