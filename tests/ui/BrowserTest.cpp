// The browser service: only web addresses get through, and the desktop opener receives
// the address as one argument, untouched by any shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/DebugLog.h"
#include "platform/services/BrowserDesktop.h"
#include "platform/services/BrowserHeadless.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using namespace qb::test;

TEST(BrowserTest, OnlyHttpAndHttpsAddressesAreWebAddresses) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://quorble.example.com/privacy", true},
      {"HTTP://example.org", true},
      {"https://example.org/a?b=c&d=e#f", true},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"-https://example.org", false},
      {"https://example.org/ x", false},
      {"https://example.org/\nx", false},
      {"ftp://example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Browser::IsWebAddress(c.url), c.ok) << c.url;
}

TEST(BrowserTest, HeadlessLogsTheAddressInsteadOfOpeningIt) {
  DebugLog log;
  BrowserHeadless browser(log);
  EXPECT_TRUE(browser.OpenUrl("https://example.org/p"));
  EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
  EXPECT_EQ(browser.Opened(), 1);
  EXPECT_TRUE(log.Contains("[Browser] Open https://example.org/p"));
  EXPECT_FALSE(log.Contains("passwd"));
}

// A stand-in opener that writes its arguments, one per line, next to itself.
TEST(BrowserTest, DesktopHandsTheAddressToTheOpenerAsOneArgument) {
  ScratchDir dir;
  ASSERT_TRUE(dir.Valid());
  const std::string opener = dir / "opener.sh";
  const std::string out = dir / "args.txt";
  WriteBytes(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + ".tmp'\nmv '" + out + ".tmp' '" +
                         out + "'\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  DebugLog log;
  BrowserDesktop browser(log, opener);
  // Through a shell, this address would create the file "pwned".
  const std::string url = "https://example.org/a?b=1;touch${IFS}" + (dir / "pwned") + "&c=$(id)`id`";
  ASSERT_TRUE(browser.OpenUrl(url));
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadBytes(out), url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
}
