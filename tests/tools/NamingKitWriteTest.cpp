// The naming kit written for a two-level list as a studio would hand it out, and scored
// through its command line: nothing a viewer is given names a level, each round holds
// that stage's pictures only, and the answer sheets it writes are what `score` reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/reliability/GameProcess.h"
#include "tests/services/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// The tool started without a shell, its output kept in files of the scratch folder.
ToolRun Kit(const std::string& scratch, std::vector<std::string> args) {
  args.insert(args.begin(), QB_NAMING_KIT_TOOL);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outPath = scratch + "/kit-out.txt", errPath = scratch + "/kit-err.txt";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ToolRun r;
  const bool started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  int rc = 0;
  if (started && waitpid(pid, &rc, 0) == pid && WIFEXITED(rc)) r.status = WEXITSTATUS(rc);
  r.out = qb::test::ReadBytes(outPath);
  r.err = qb::test::ReadBytes(errPath);
  return r;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The chunk types of a PNG file, in order; empty when it is not one.
std::vector<std::string> PngChunks(const std::string& bytes, std::uint32_t& width, std::uint32_t& height) {
  std::vector<std::string> chunks;
  if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return chunks;
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = be32(at);
    chunks.push_back(bytes.substr(at + 4, 4));
    if (chunks.back() == "IHDR" && at + 16 <= bytes.size()) {
      width = be32(at + 8);
      height = be32(at + 12);
    }
    at += 12 + length;
  }
  return chunks;
}

class NamingKitWrite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    _dir = std::make_unique<qb::test::ScratchDir>();
    // The first two shipped levels, on the rest of the shipped content.
    nlohmann::json shipped = nlohmann::json::parse(qb::test::ReadBytes(qb::test::SHIPPED_CONTENT + "/levels.json"));
    nlohmann::json two = nlohmann::json::array({shipped.at(0), shipped.at(1)});
    for (const nlohmann::json& l : two) _names.push_back({Lower(l.at("word")), Lower(l.value("model", ""))});
    const std::string content = qb::test::ContentWith(*_dir / "content", {{"levels.json", two.dump()}});
    _write = Kit(_dir->Path(), {"write", "--out", *_dir / "kit", "--content", content, "--seed", "5"});
  }
  static void TearDownTestSuite() { _dir.reset(); }
  void SetUp() override {
    if (_write.err.find("cannot render") != std::string::npos) GTEST_SKIP() << "no offscreen renderer here";
    ASSERT_EQ(_write.status, 0) << _write.err;
  }
  static std::string KitPath(const std::string& p) { return *_dir / ("kit/" + p); }
  static nlohmann::json Key() { return nlohmann::json::parse(qb::test::ReadBytes(KitPath("key.json"))); }

  static std::unique_ptr<qb::test::ScratchDir> _dir;
  static std::vector<std::pair<std::string, std::string>> _names;  // word, model
  static ToolRun _write;
};

std::unique_ptr<qb::test::ScratchDir> NamingKitWrite::_dir;
std::vector<std::pair<std::string, std::string>> NamingKitWrite::_names;
ToolRun NamingKitWrite::_write;

const char* ROUNDS[] = {"round1-crumpled", "round2-half", "round3-restored"};
const char* STAGES[] = {"crumpled", "half", "restored"};

TEST_F(NamingKitWrite, NoFileNameOrIdNamesALevel) {
  const nlohmann::json key = Key();
  ASSERT_EQ(key.at("pictures").size(), 18u);
  std::set<std::string> seen;
  for (const auto& e : fs::recursive_directory_iterator(KitPath(""))) {
    const std::string name = Lower(e.path().filename().string());
    seen.insert(fs::relative(e.path(), KitPath("")).string());
    for (const auto& [word, model] : _names) {
      EXPECT_EQ(name.find(word), std::string::npos) << e.path();
      EXPECT_EQ(name.find(model), std::string::npos) << e.path();
    }
  }
  for (const nlohmann::json& p : key.at("pictures")) {
    const std::string id = p.at("id");
    for (const auto& [word, model] : _names) {
      EXPECT_EQ(Lower(id).find(word), std::string::npos) << id;
      EXPECT_EQ(Lower(id).find(model), std::string::npos) << id;
    }
  }
  // The key stands beside the rounds, never in one.
  EXPECT_TRUE(seen.count("key.json"));
  for (const std::string& s : seen) EXPECT_TRUE(s == "key.json" || s.find("key") == std::string::npos) << s;
}

TEST_F(NamingKitWrite, EachRoundHoldsItsStageAsBarePicturesAndASheet) {
  const nlohmann::json key = Key();
  std::map<std::string, std::string> bytesById;
  for (const nlohmann::json& p : key.at("pictures")) {
    const std::string id = p.at("id"), stage = p.at("stage");
    const int round = stage == "crumpled" ? 0 : stage == "half" ? 1 : 2;
    ASSERT_EQ(stage, STAGES[round]);
    const std::string file = KitPath(std::string(ROUNDS[round]) + "/" + id + ".png");
    const std::string bytes = qb::test::ReadBytes(file);
    std::uint32_t w = 0, h = 0;
    // Nothing but the pixels: no text chunk to carry a name.
    EXPECT_EQ(PngChunks(bytes, w, h), (std::vector<std::string>{"IHDR", "IDAT", "IEND"})) << file;
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 320u);
    bytesById[id] = bytes;
  }
  for (const char* round : ROUNDS) {
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(KitPath(round))) pictures += e.path().filename() != "sheet-01.png";
    EXPECT_EQ(pictures, 6) << round;
    EXPECT_TRUE(fs::exists(KitPath(std::string(round) + "/sheet-01.png"))) << round;
  }
  // A level's nine pictures are nine different pictures: the stages and the views show.
  for (int level : {1, 2}) {
    std::set<std::string> distinct;
    for (const nlohmann::json& p : key.at("pictures"))
      if (p.at("level") == level) distinct.insert(bytesById[p.at("id")]);
    EXPECT_EQ(distinct.size(), 9u) << "level " << level;
  }
}

TEST_F(NamingKitWrite, BlankSheetsListTheirRoundAndScoreAsUnnamed) {
  const nlohmann::json key = Key();
  for (int r = 0; r < 3; ++r) {
    std::vector<std::string> expected, listed;
    for (const nlohmann::json& p : key.at("pictures"))
      if (p.at("stage") == STAGES[r]) expected.push_back(std::string(p.at("id")) + " ?");
    std::istringstream lines(qb::test::ReadBytes(KitPath("answers-round" + std::to_string(r + 1) + ".txt")));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line[0] != '#') listed.push_back(line);
    EXPECT_EQ(listed, expected) << "round " << r + 1;
  }
  // Three viewers: two hand in the blank folder as written, one names every restored
  // and half-restored picture.
  std::map<std::string, std::string> word;
  for (const nlohmann::json& p : key.at("pictures"))
    word[p.at("id")] = p.at("stage") == "crumpled" ? "?" : std::string(p.at("word"));
  for (const char* viewer : {"ana", "ben"}) {
    fs::create_directories(*_dir / viewer);
    for (int r = 1; r <= 3; ++r)
      fs::copy_file(KitPath("answers-round" + std::to_string(r) + ".txt"),
                    *_dir / (std::string(viewer) + "/answers-round" + std::to_string(r) + ".txt"),
                    fs::copy_options::overwrite_existing);
  }
  {
    std::ofstream cleo(*_dir / "cleo.txt");
    for (const auto& [id, w] : word) cleo << id << " " << w << "\n";
  }
  ToolRun blank = Kit(_dir->Path(), {"score", "--key", KitPath("key.json"), *_dir / "ana", *_dir / "ben", *_dir / "cleo.txt",
                                     "--md", *_dir / "panel.md"});
  EXPECT_EQ(blank.status, 1) << blank.err;
  EXPECT_NE(blank.out.find("OUT: restored not named by ana, ben; half named by 1 of 3, under 2"), std::string::npos) << blank.out;
  EXPECT_NE(qb::test::ReadBytes(*_dir / "panel.md").find("| 2 | " + _names[1].first + " | "), std::string::npos);

  // Everyone as cleo: every level inside its bands.
  ToolRun named = Kit(_dir->Path(), {"score", "--key", KitPath("key.json"), *_dir / "cleo.txt"});
  EXPECT_EQ(named.status, 0) << named.out << named.err;

  // A sheet that is not filled in as asked is bad input, named by file and line.
  {
    std::ofstream dan(*_dir / "dan.txt");
    for (const auto& [id, w] : word) dan << id << " " << (w == "?" ? "?" : "a " + w) << "\n";
  }
  ToolRun bad = Kit(_dir->Path(), {"score", "--key", KitPath("key.json"), *_dir / "dan.txt"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("dan.txt:"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("more than one word"), std::string::npos) << bad.err;
}

}  // namespace
