// The quorble binary through its command line: the headless driver's exit statuses and
// output, and how a start-up copes with a broken or unreachable preferences store.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/SqlitePrefs.h"
#include "tests/reliability/GameProcess.h"
#include "tests/services/ScratchDir.h"

using qb::test::ReadBytes;
using qb::test::ScratchDir;
using qb::test::WriteBytes;

namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Where the script comes from decides how an error names it: a file gives "script.txt:2:", while
// for standard input the tests look only for ":2:".
enum class ScriptFrom { File, Stdin };

// Runs quorble headless on `script` with the data folder `dataDir`, on the game's own
// defaults for everything else.
RunResult RunQuorble(const ScratchDir& scratch, const std::string& script, const std::string& dataDir,
                     const std::vector<std::string>& extraArgs = {}, ScriptFrom from = ScriptFrom::File) {
  qb::test::GameLaunch launch;
  launch.script = script;
  launch.dataDir = dataDir;
  launch.contentDir = "";
  launch.seed = std::nullopt;
  launch.network = std::nullopt;
  launch.extraArgs = extraArgs;
  launch.scriptOnStdin = from == ScriptFrom::Stdin;
  launch.workDir = scratch.Path();
  qb::test::GameResult run = qb::test::RunGame(launch);
  RunResult r;
  r.status = run.status;
  r.out = run.out;
  r.err = run.err;
  return r;
}

// Splits at newlines and drops empty lines, so "a\n\nb\n" gives two entries. The size checks below
// therefore count only lines that hold text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

}  // namespace

TEST(QuorbleBinary, FramesThenDump_PrintsTheFrameAndExitsZero) {
  ScratchDir scratch;
  RunResult r = RunQuorble(scratch, "frames 3\ndump\nquit\n", scratch / "data", {}, ScriptFrom::Stdin);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // An ASSERT, because lines[0] is read next and must exist. One line in all also means that
  // frames and quit print nothing of their own to standard output.
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_EQ(lines[0].front(), '{');
  EXPECT_NE(lines[0].find("\"frame\":3"), std::string::npos) << lines[0];
  EXPECT_TRUE(std::filesystem::exists(scratch / "data/prefs.db"));
  EXPECT_TRUE(std::filesystem::exists(scratch / "data/debug.log"));
}

// Status 3 is kept for script errors; the other tests here expect 0 for a finished run, 1 for a
// failed start and 2 for a bad command line.
TEST(QuorbleBinary, ScriptErrors_ExitThreeNamingTheLineAndText) {
  struct Case {
    const char* script;
    const char* where;  // "<file>:<line>:" expected in the message
    const char* text;
  };
  const Case cases[] = {
      {"frames 1\nfly away\n", "script.txt:2:", "fly away"},
      {"# a comment\n\nframes lots\n", "script.txt:3:", "frames lots"},
      {"frames 1\ntap nowhere\n", "script.txt:2:", "tap nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScratchDir scratch;
    RunResult r = RunQuorble(scratch, c.script, scratch / "data");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
  }
  // The same from standard input, where the script has no file name of its own.
  ScratchDir scratch;
  RunResult r = RunQuorble(scratch, "frames 3\nbogus\nquit\n", scratch / "data", {}, ScriptFrom::Stdin);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find(":2:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bogus"), std::string::npos) << r.err;
}

// A huge or binary bad line was echoed whole: 10 MB of script put 20 MB on stderr.
TEST(QuorbleBinary, AScriptErrorEchoesAtMost64BytesOfTheLine_WithControlBytesEscaped) {
  // 10 << 20 is 10,485,760 bytes, far beyond the limit on stderr below, so echoing even a small
  // part of the line too much would show.
  const std::string huge(10 << 20, 'z');
  const struct {
    const char* what;
    std::string line;
    const char* shown;  // what the message shows of it
  } cases[] = {
      {"a huge unknown command", huge, "zzzz"},
      {"a huge tap target", "tap " + huge, "tap zzzz"},
      {"control bytes", std::string("fly\x1b[2Jaway"), "fly\\x1b[2Jaway"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    RunResult r = RunQuorble(scratch, "frames 1\n" + c.line + "\n", scratch / "data");
    EXPECT_EQ(r.status, 3);
    // The limit covers all of stderr: 64 echoed bytes leave over 300 for the path, the line number
    // and the wording. The failure texts are cut to 400 bytes so that a failing run does not flood
    // the test log either.
    EXPECT_LT(r.err.size(), 400u) << r.err.substr(0, 400);
    EXPECT_NE(r.err.find("script.txt:2:"), std::string::npos) << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err.substr(0, 400);
    // Searches for the raw escape byte; the row's expected text holds a backslash, x, 1 and b as
    // four printable characters instead.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no control byte reaches the terminal";
  }
}

TEST(QuorbleBinary, BadCommandLine_ExitsTwo) {
  ScratchDir scratch;
  // The script itself is valid, so only the seed, which is not a number, can make this run fail.
  RunResult r = RunQuorble(scratch, "frames 1\n", scratch / "data", {"--seed", "minus-one"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--seed"), std::string::npos) << r.err;
}

TEST(QuorbleBinary, GarbagePrefs_AreMovedAsideWithOneClearLine_AndTheRunGoesOn) {
  ScratchDir scratch;
  const std::string data = scratch / "data";
  // The game has not run yet, so the data folder must be made here before the broken store can be
  // put in it.
  std::filesystem::create_directories(data);
  const std::string garbage(4096, '\x5a');
  WriteBytes(data + "/prefs.db", garbage);

  RunResult r = RunQuorble(scratch, "frames 3\ndump\nquit\n", data);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"frame\":3"), std::string::npos) << r.out;

  // Other start-up noise on stderr is not this test's business; the store's is one line.
  std::vector<std::string> errLines;
  // Keeps only the lines that name the store, so that an unrelated warning cannot change the count
  // checked next.
  for (const std::string& l : Lines(r.err))
    if (l.find("prefs.db") != std::string::npos) errLines.push_back(l);
  ASSERT_EQ(errLines.size(), 1u) << r.err;
  const std::string& line = errLines[0];
  EXPECT_NE(line.find(data + "/prefs.db"), std::string::npos) << line;
  EXPECT_NE(line.find("moved it aside"), std::string::npos) << line;
  // Lines has taken off the newline, so this finds the message in the log whatever stands before
  // or after it on its line.
  EXPECT_NE(ReadBytes(data + "/debug.log").find(line), std::string::npos) << "the same line is in the debug log";

  std::vector<std::string> aside;
  // rfind with position 0 matches only at the start of the name, so it works as a prefix test; the
  // rest of the name is left open. The new prefs.db does not match.
  for (const auto& e : std::filesystem::directory_iterator(data))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) aside.push_back(e.path().string());
  ASSERT_EQ(aside.size(), 1u);
  // Moving the file must keep every byte, so whatever the player had in it is still there to
  // recover.
  EXPECT_EQ(ReadBytes(aside[0]), garbage);
  // Opened in the test's own process after the game has ended, so this checks the store on disk
  // and not the game's view of it.
  auto fresh = qb::SqlitePrefs::Open(data + "/prefs.db");
  ASSERT_TRUE(fresh) << fresh.Error();
  EXPECT_EQ(fresh->notice, "") << "the run left a readable store behind";
}

TEST(QuorbleBinary, PrefsThatCannotBeOpened_StopTheStartWithAClearError) {
  ScratchDir scratch;
  const std::string data = scratch / "data";
  // Also creates the data folder above it. Unlike a file with garbage inside, which is moved aside
  // and replaced, a folder in the store's place must end the start with status 1.
  std::filesystem::create_directories(data + "/prefs.db");  // a folder where the file should be
  RunResult r = RunQuorble(scratch, "frames 3\ndump\nquit\n", data);
  EXPECT_EQ(r.status, 1);
  // The script asks for a dump, so empty output shows that the start failed before the script got
  // that far.
  EXPECT_EQ(r.out, "") << "no frame ran";
  EXPECT_NE(r.err.find(data + "/prefs.db"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(data + "/prefs.db")) << "nothing was moved";
}
