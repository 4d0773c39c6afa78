// The level report as a designer runs it, on a one-level list: a fence crumpled so far
// that half restored it is still a lump is refused on its half-restored overlap (the
// shipped list's check in the test command shows that fair levels pass). Everything
// else of the content is the shipped folder's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/services/ScratchDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The glasses as they were first tried: a crumple up to 0.4 model units and a small
// brush, times and crumpled overlap inside their bands, half restored still a lump.
const char* kBulgingGlasses =
    R"([{"word": "glasses", "model": "glasses", "tuning": {"deviance": {"min": -0.05, "max": 0.4}, "roughness": 0.5,)"
    R"( "type": 0, "brushSize": 0.45, "brushPower": 0.25, "falloff": [{"time": 0, "value": 0, "inTangent": 1,)"
    R"( "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}}])";

TEST(LevelReport, RefusesALevelStillALumpAtHalfRestored) {
  // A folder of its own, so runs side by side (the sanitizer stage, a second checkout)
  // never share one.
  qb::test::ScratchDir scratch;
  ASSERT_TRUE(scratch.Valid());
  const fs::path dir = scratch.Path();
  fs::create_directories(dir / "content");
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(QB_SOURCE_DIR) / "content"))
    if (e.path().filename() != "levels.json") fs::create_directory_symlink(e.path(), dir / "content" / e.path().filename());
  std::ofstream(dir / "content" / "levels.json") << kBulgingGlasses;

  // Started without a shell, its output kept in files of its own.
  std::vector<std::string> args{QB_LEVEL_REPORT_TOOL, "--quick", "--content", (dir / "content").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  int rc = 0;
  if (started) waitpid(pid, &rc, 0);
  const std::string out = Slurp(dir / "out.txt"), err = Slurp(dir / "err.txt");
  ASSERT_TRUE(started && WIFEXITED(rc)) << err;
  if (out.find("silhouettes skipped") != std::string::npos) {
    GTEST_SKIP() << "no offscreen renderer here";
  }
  EXPECT_EQ(WEXITSTATUS(rc), 1) << err;
  // Refused on the half-restored band and on nothing else.
  EXPECT_NE(out.find("OUT: half-restored overlap 0."), std::string::npos) << out;
  EXPECT_NE(out.find("under 0.40; |"), std::string::npos) << out;
}

}  // namespace
