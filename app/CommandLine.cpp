/*
 * Turns the argument list into AppOptions in one left-to-right pass, then fills the paths left
 * empty with defaults. Options are collected in a local and stored in the result at the very end,
 * so after an error or a help request result.options is empty. When a flag is repeated, the last
 * value wins.
 */
#include "app/CommandLine.h"

#include <cstdlib>

namespace qb {

std::string UsageText() {
  return "usage: quorble [--headless] [--script FILE|-] [--data-dir DIR] [--content DIR]\n"
         "               [--seed N] [--network on|off] [--log FILE] [--render]\n"
         "               [--screenshot-dir DIR] [--language CODE] [--dev]\n";
}

namespace {

// An environment variable that is set but empty counts as unset. With neither variable usable, the
// directory is relative to the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quorble";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quorble";
  return "quorble-data";
}

bool ParseSeed(const std::string& s, std::uint64_t& out) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits; longer text is refused even if
  // it is leading zeros.
  if (s.empty() || s.size() > 20) return false;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    std::uint64_t next = v * 10 + static_cast<std::uint64_t>(c - '0');
    // Unsigned arithmetic wraps, so dividing back exposes a lost carry: for 18446744073709551616
    // the last step gives next = 0, and 0 / 10 differs from v = 1844674407370955161. out is
    // written only on success.
    if (next / 10 != v) return false;  // overflow
    v = next;
  }
  out = v;
  return true;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& defaultContentDir) {
  ParsedCommandLine result;
  AppOptions o;
  auto fail = [&](std::string msg) {
    result.error = std::move(msg);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advancing i makes the loop skip the value it took; a stays bound to the flag, so the
    // comparisons and messages below still see the flag's name.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--render") {
      o.render = true;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--help" || a == "-h") {
      // Arguments after the help flag are not looked at, but an error in an earlier one has
      // already returned.
      result.help = true;
      return result;
    } else if (a == "--script" || a == "--data-dir" || a == "--content" || a == "--log" || a == "--screenshot-dir" ||
               a == "--seed" || a == "--network" || a == "--language") {
      if (!value(v) || v.empty()) return fail("quorble: " + a + " needs a value");
      if (a == "--script") o.script = v;
      if (a == "--data-dir") o.dataDir = v;
      if (a == "--content") o.contentDir = v;
      if (a == "--log") o.logFile = v;
      if (a == "--screenshot-dir") o.screenshotDir = v;
      if (a == "--language") {
        // Two to eight lowercase letters, so "es" passes while "es-MX" and "EN" are refused.
        const bool code =
            v.size() >= 2 && v.size() <= 8 && v.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
        if (!code) return fail("quorble: --language expects a language code such as en or es, got '" + v + "'");
        o.language = v;
      }
      if (a == "--seed") {
        std::uint64_t seed = 0;
        if (!ParseSeed(v, seed)) return fail("quorble: --seed expects a non-negative integer, got '" + v + "'");
        o.seed = seed;
      }
      if (a == "--network") {
        if (v == "on") {
          o.network = true;
        } else if (v == "off") {
          o.network = false;
        } else {
          return fail("quorble: --network expects on or off, got '" + v + "'");
        }
      }
    } else {
      return fail("quorble: unknown argument '" + a + "'");
    }
  }
  if (o.render) o.headless = true;
  // The data directory has to be settled before the log and screenshot paths built from it:
  // --data-dir /tmp/q alone gives /tmp/q/debug.log and /tmp/q/screenshots.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.contentDir.empty()) o.contentDir = defaultContentDir;
  if (o.logFile.empty()) o.logFile = o.dataDir + "/debug.log";
  if (o.screenshotDir.empty()) o.screenshotDir = o.dataDir + "/screenshots";
  result.options = o;
  return result;
}

}  // namespace qb
