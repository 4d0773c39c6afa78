// The command line of quorble (see docs/DRIVER.md): parsed into options, or one error
// message for exit status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

struct AppOptions {
  bool headless = false;
  std::string script;      // "" = none, "-" = standard input
  std::string dataDir;     // resolved: never empty after parsing
  std::string contentDir;  // resolved: never empty after parsing
  std::optional<std::uint64_t> seed;
  std::optional<bool> network;  // forced reachability answer
  std::string logFile;          // resolved: data-dir/debug.log unless given
  bool render = false;
  std::string screenshotDir;  // resolved: data-dir/screenshots unless given
  bool dev = false;           // the level designer's keys in the window (Tab skips)
  // The language a player who never chose one plays in (a code of content/languages/):
  // --language, else the first of the device's languages that the content has, else "en".
  std::string language;
  std::vector<std::string> preferredLocales;  // the device's, best first ("es-MX"); not a flag
};

struct ParsedCommandLine {
  std::optional<AppOptions> options;
  std::string error;  // when options is empty
  bool help = false;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& defaultContentDir);

std::string UsageText();

}  // namespace qb
