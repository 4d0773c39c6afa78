// quorble: the game. Windowed by default; `--headless --script FILE` runs the driver.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/Runtime.h"
#ifdef QB_HAVE_DESKTOP
#include "platform/backend/desktop/DesktopWindow.h"
#endif

#ifndef QB_DEFAULT_CONTENT_DIR
#define QB_DEFAULT_CONTENT_DIR "content"
#endif

namespace qb {
int RunWindowed(Runtime& runtime);  // desktop backend; see app/Windowed.cpp
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  qb::ParsedCommandLine parsed = qb::ParseCommandLine(args, QB_DEFAULT_CONTENT_DIR);
  if (parsed.help) {
    std::cout << qb::UsageText();
    return 0;
  }
  if (!parsed.options) {
    std::cerr << parsed.error << "\n" << qb::UsageText();
    return 2;
  }
  qb::AppOptions& options = *parsed.options;
#ifdef QB_HAVE_DESKTOP
  // The window plays in the system's language; the driver stays in English unless told.
  if (options.script.empty() && !options.headless) options.preferredLocales = qb::DesktopPreferredLocales();
#endif

  std::ifstream scriptFile;
  if (!options.script.empty() && options.script != "-") {
    scriptFile.open(options.script);
    if (!scriptFile) {
      std::cerr << "quorble: cannot read the script '" << options.script << "'\n";
      return 2;
    }
  }

  qb::Runtime runtime(options);
  if (qb::Result<void> started = runtime.Start(); !started) {
    std::cerr << started.Error() << "\n";
    return qb::Runtime::ExitStatus(started);
  }
  runtime.Boot();

  if (!options.script.empty()) {
    // Each line is flushed: a reader of the output sees it as the script runs, and a
    // `kill` ends the process without flushing anything.
    qb::Driver driver(runtime, [](const std::string& line) { std::cout << line << std::endl; });
    std::istream& in = options.script == "-" ? std::cin : static_cast<std::istream&>(scriptFile);
    int rc = driver.Run(in, options.script == "-" ? "<stdin>" : options.script);
    std::cout.flush();
    if (driver.killed) std::_Exit(0);  // as when the OS kills the app: nothing more runs
    return rc;
  }
  if (options.headless) {
    std::cerr << "quorble: --headless needs --script\n";
    return 2;
  }
  return qb::RunWindowed(runtime);
}
