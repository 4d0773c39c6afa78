// The saves under misuse, through the built game: two launches on one data folder, a
// killed game leaving the folder free, saved counters at the top of the int range, files
// that are not regular files in the data folder, a wrong-typed wallet, events the log
// calls sent surviving a kill, bounded files, and a bonus tapped while an answer is judged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/SqlitePrefs.h"
#include "tests/reliability/GameProcess.h"

using nlohmann::json;
using namespace qb::test;

namespace {

namespace fs = std::filesystem;

constexpr int DATA_FOLDER_IN_USE = 5;  // the exit status, as DRIVER.md lists it

std::string BonusKey(const char* which) {
  const json tuning = json::parse(ReadBytes(SHIPPED_CONTENT + "/tuning.json"))["economy"];
  return tuning[which]["name"].get<std::string>() + "_spell";
}

// A returning player's install: the first-level guide has been seen.
void MakeInstall(const std::string& dataDir, const std::string& workDir) {
  GameLaunch first;
  first.script = "frames 2\ntap start\nframes 2\nquit\n";
  first.dataDir = dataDir;
  first.workDir = workDir;
  GameResult r = RunGame(first);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
}

// A level won untouched: typed whole, its count-up run, continued.
std::string WinLevel(const std::string& word) { return "tap start\ntype " + word + "\nwait 2.4\nwait 4\ntap continue\nframes 2"; }

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

}  // namespace

// Two games on one folder each saved their own wallet over the other's. The second is
// turned away in one line with its own status; the first plays on and keeps all it
// earned; a game ended by SIGKILL leaves the folder free for the next launch.
TEST(Saves, ASecondLaunchOnTheFolderIsTurnedAway_AndAKilledOneLeavesItFree) {
  const std::vector<std::string> words = LevelWords();
  ScratchDir scratch;
  const std::string data = scratch / "data";
  MakeInstall(data, scratch / "install");

  GameLaunch launch;
  launch.dataDir = data;
  launch.workDir = scratch / "first";
  int earned = 0;
  {
    LiveGame first(launch);
    first.Send("frames 2");
    json start = first.Dump();
    ASSERT_TRUE(start.is_object());

    GameLaunch second = launch;
    second.workDir = scratch / "second";
    second.script = WinLevel(words[0]) + "\nquit\n";
    GameResult turnedAway = RunGame(second);
    EXPECT_TRUE(turnedAway.ExitedWith(DATA_FOLDER_IN_USE)) << turnedAway.Describe();
    EXPECT_EQ(Lines(turnedAway.err), 1) << turnedAway.err;
    EXPECT_NE(turnedAway.err.find(data), std::string::npos) << turnedAway.err;
    EXPECT_NE(turnedAway.err.find("in use"), std::string::npos) << turnedAway.err;

    first.Send(WinLevel(words[0]));
    json won = first.Dump();
    ASSERT_TRUE(won.is_object());
    earned = won["money"].get<int>();
    EXPECT_GT(earned, start["money"].get<int>());
    GameResult r = first.Finish("quit");
    EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
  }
  {
    LiveGame killed(launch);
    killed.Send("frames 2");
    ASSERT_TRUE(killed.Dump().is_object());
  }  // ended with SIGKILL, the lock still held
  GameLaunch next = launch;
  next.workDir = scratch / "next";
  next.script = "frames 2\ndump\nquit\n";
  GameResult r = RunGame(next);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["money"], earned) << "nothing the first game earned is lost";
}

// Every saved count and the wallet at the top of the int range, through the whole list (of
// three levels) so that the loop count moves too: nothing overflows (the sanitizer build
// stops on that) or wraps into a negative balance.
TEST(Saves, SavedCountersAndTheWalletAtIntMax_StayThere) {
  ScratchDir scratch;
  json levels = json::parse(ReadBytes(SHIPPED_CONTENT + "/levels.json"));
  levels.erase(levels.begin() + 3, levels.end());
  const std::string content = ContentWith(scratch / "content", {{"levels.json", levels.dump()}});
  const std::vector<std::string> words = LevelWords(content);
  const std::string data = scratch / "data";
  MakeInstall(data, scratch / "install");
  const std::vector<std::string> counters = {"GlobalLevelCount", "GlobalLevelsLoopCount", BonusKey("lamp"), BonusKey("bomb"),
                                             "PlayerMoney"};
  {
    auto opened = qb::SqlitePrefs::Open(data + "/" + qb::SqlitePrefs::FILE_NAME);
    ASSERT_TRUE(opened) << opened.Error();
    auto& prefs = opened->prefs;
    for (const std::string& key : counters) prefs->SetInt(key, INT_MAX);
    prefs->SetInt("StartBonusAdded", 1);
  }
  GameLaunch launch;
  launch.dataDir = data;
  launch.contentDir = content;
  launch.workDir = scratch / "run";
  for (const std::string& word : words) launch.script += WinLevel(word) + "\n";
  launch.script += "dump\n" + WinLevel(words[0]) + "\ndump\nquit\n";
  GameResult r = RunGame(launch);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  EXPECT_FALSE(r.SanitizerReport()) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u);
  for (const json& d : r.dumps) {
    EXPECT_EQ(d["money"], INT_MAX);
    EXPECT_EQ(d["lamps"], INT_MAX);
    EXPECT_EQ(d["bombs"], INT_MAX);
  }
  EXPECT_EQ(r.dumps[0]["level_index"], 0) << "the list was played through";
  EXPECT_EQ(r.dumps[1]["level_index"], 1);
  auto opened = qb::SqlitePrefs::Open(data + "/" + qb::SqlitePrefs::FILE_NAME);
  ASSERT_TRUE(opened) << opened.Error();
  auto& prefs = opened->prefs;
  for (const std::string& key : counters) EXPECT_EQ(prefs->GetInt(key), INT_MAX) << key;
}

// A FIFO in place of a file the game writes once blocked the start (debug.log) or, once
// its pipe was full, the game (analytics.jsonl). Neither may block now: the log is
// refused at the start in one line naming it, the outbox's events wait in memory.
TEST(Saves, AFifoInPlaceOfTheLogOrTheOutbox_BlocksNothing) {
  const std::vector<std::string> words = LevelWords();
  ScratchDir scratch;
  {
    const std::string data = scratch / "log-fifo";
    fs::create_directories(data);
    ASSERT_EQ(mkfifo((data + "/debug.log").c_str(), 0644), 0);
    GameLaunch launch;
    launch.dataDir = data;
    launch.workDir = scratch / "log-run";
    launch.timeoutSeconds = 60;
    launch.script = "frames 2\nquit\n";
    GameResult r = RunGame(launch);
    EXPECT_TRUE(r.ExitedWith(1)) << r.Describe();
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(data + "/debug.log"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("FIFO"), std::string::npos) << r.err;
  }
  {
    const std::string data = scratch / "outbox-fifo";
    MakeInstall(data, scratch / "outbox-install");
    const std::string fifo = data + "/" + "analytics.jsonl";
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Held open and full, as a pipe nobody reads becomes in a long session.
    int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string fill(4096, 'x');
    while (write(fd, fill.data(), fill.size()) > 0) {
    }
    GameLaunch launch;
    launch.dataDir = data;
    launch.workDir = scratch / "outbox-run";
    launch.network = true;
    launch.timeoutSeconds = 60;
    launch.script = WinLevel(words[0]) + "\ndump\nquit\n";
    GameResult r = RunGame(launch);
    close(fd);
    EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
    EXPECT_EQ(r.dumps.size(), 1u);
    const std::string log = ReadBytes(data + "/debug.log");
    EXPECT_NE(log.find(fifo + ": cannot open for appending: it is a FIFO"), std::string::npos);
  }
}

// A wallet stored as text showed 0 and was overwritten by the next win without a word.
TEST(Saves, AWalletStoredAsText_IsReportedKeptAsideAndUsed) {
  const std::vector<std::string> words = LevelWords();
  ScratchDir scratch;
  const std::string data = scratch / "data";
  MakeInstall(data, scratch / "install");
  {
    auto opened = qb::SqlitePrefs::Open(data + "/" + qb::SqlitePrefs::FILE_NAME);
    ASSERT_TRUE(opened) << opened.Error();
    auto& prefs = opened->prefs;
    prefs->SetString("PlayerMoney", "500");
  }
  GameLaunch launch;
  launch.dataDir = data;
  launch.workDir = scratch / "run";
  launch.script = "frames 2\ndump\n" + WinLevel(words[0]) + "\ndump\nquit\n";
  GameResult r = RunGame(launch);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[0]["money"], 500);
  EXPECT_GT(r.dumps[1]["money"], 500);
  const std::string expected = "'PlayerMoney' in '" + data + "/prefs.db' holds text '500' where an int is expected; using 500.";
  EXPECT_EQ(Lines(r.err), 2) << "the report and the copy kept: " << r.err;
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
  EXPECT_NE(ReadBytes(data + "/debug.log").find(expected), std::string::npos);
  int copies = 0;
  for (const auto& e : fs::directory_iterator(data))
    copies += e.path().filename().string().rfind("prefs.db.as-found-", 0) == 0 ? 1 : 0;
  EXPECT_EQ(copies, 1);
}

// Events the log calls sent were only appended every twenty events: a kill dropped them.
TEST(Saves, EveryEventTheLogCallsSent_IsInTheOutboxAfterAKill) {
  const std::vector<std::string> words = LevelWords();
  ScratchDir scratch;
  const std::string data = scratch / "data";
  MakeInstall(data, scratch / "install");
  GameLaunch launch;
  launch.dataDir = data;
  launch.workDir = scratch / "run";
  launch.network = true;
  // A wrong word brings the skip button; its rewarded ad reports its events one by one.
  launch.script = "ads fill\ntap start\ntype " + WrongWord(words[0]) + "\nwait 2.2\ntap skip\nwait 10\nkill\n";
  GameResult r = RunGame(launch);
  ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  std::vector<std::string> sent, inFile;
  std::istringstream log(ReadBytes(data + "/debug.log"));
  const std::string mark = "[Game Analytics] ";
  for (std::string line; std::getline(log, line);)
    if (line.rfind(mark, 0) == 0) sent.push_back(line.substr(mark.size(), line.find(':') - mark.size()));
  std::istringstream outbox(ReadBytes(data + "/analytics.jsonl"));
  for (std::string line; std::getline(outbox, line);) inFile.push_back(json::parse(line)["event"]);
  ASSERT_GT(sent.size(), 2u);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "video_ads_watch"), sent.end()) << "the rewarded ad was watched";
  EXPECT_EQ(inFile, sent);
}

// The limits of tuning.json "files" bound debug.log and analytics.jsonl across launches,
// and a 2 MB player name is not written whole into each wallet line.
TEST(Saves, TheLogAndTheOutboxStayWithinTheirTunedSize_AndAHugeNameIsClipped) {
  const std::vector<std::string> words = LevelWords();
  ScratchDir scratch;
  json tuning = json::parse(ReadBytes(SHIPPED_CONTENT + "/tuning.json"));
  const int limit = 4096;
  tuning["files"] = {{"debugLogMaxBytes", limit}, {"analyticsMaxBytes", limit}};
  const std::string content = ContentWith(scratch / "content", {{"tuning.json", tuning.dump()}});
  const std::string data = scratch / "data";
  MakeInstall(data, scratch / "install");
  {
    auto opened = qb::SqlitePrefs::Open(data + "/" + qb::SqlitePrefs::FILE_NAME);
    ASSERT_TRUE(opened) << opened.Error();
    auto& prefs = opened->prefs;
    prefs->SetString("PlayerName", std::string(2 << 20, 'n'));  // far past any line of the log
  }
  for (int launchNo = 0; launchNo < 2; ++launchNo) {
    GameLaunch launch;
    launch.dataDir = data;
    launch.contentDir = content;
    launch.workDir = scratch / ("run" + std::to_string(launchNo));
    launch.network = true;
    for (std::size_t level = 0; level < 5; ++level)
      launch.script += WinLevel(words[level]) + "\n";  // each launch starts at the first
    launch.script += "quit\n";
    GameResult r = RunGame(launch);
    ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  }
  for (const char* name : {"debug.log", "debug.log.1", "analytics.jsonl", "analytics.jsonl.1"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(data + "/" + name)) << "the limit was reached, so an older file is kept";
    EXPECT_LE(fs::file_size(data + "/" + name), static_cast<std::uintmax_t>(limit));
  }
  EXPECT_FALSE(fs::exists(data + "/debug.log.2"));
  const std::string log = ReadBytes(data + "/debug.log") + ReadBytes(data + "/debug.log.1");
  EXPECT_NE(log.find("PlayerData::Prefs"), std::string::npos);
  EXPECT_EQ(log.find(std::string(1000, 'n')), std::string::npos) << "the name is clipped in the log";
}

// A lamp or bomb tapped while the answer is judged could change nothing, yet was spent and
// counted as used, which cost the doubled coins and the gift. Now it does nothing: the
// session with the taps ends exactly as the one without.
TEST(Saves, ABonusTappedWhileTheAnswerIsJudged_CostsNothing) {
  const std::vector<std::string> words = LevelWords();
  ScratchDir scratch;
  const std::string install = scratch / "install";
  MakeInstall(install, scratch / "install-run");
  std::vector<GameLaunch> launches;
  for (bool taps : {false, true}) {
    GameLaunch launch;
    launch.dataDir = scratch / (taps ? "with-taps" : "without");
    fs::create_directories(launch.dataDir);
    fs::copy(install, launch.dataDir, fs::copy_options::recursive);
    launch.workDir = scratch / (taps ? "with-taps-run" : "without-run");
    // Level 1 brings the first lamp and bomb; level 2 is typed whole and, while judged,
    // the hints are tapped.
    launch.script = WinLevel(words[0]) + "\ndump\ntap start\ntype " + words[1] + "\n" + (taps ? "tap lamp\ntap bomb\n" : "") +
                    "dump\nwait 2.4\nwait 4\ndump\nquit\n";
    launches.push_back(launch);
  }
  std::vector<GameResult> r = RunGames(launches);
  for (const GameResult& g : r) {
    ASSERT_TRUE(g.ExitedWith(0)) << g.Describe();
    ASSERT_EQ(g.dumps.size(), 3u);
  }
  const json& before = r[1].dumps[0];
  const json& judged = r[1].dumps[1];
  const json& after = r[1].dumps[2];
  ASSERT_GE(before["lamps"].get<int>(), 1) << "a lamp to tap";
  EXPECT_TRUE(judged["locked"].get<bool>()) << "the taps came while the answer was judged";
  EXPECT_TRUE(judged["bonuses_ui"].get<bool>()) << "on buttons that are shown";
  EXPECT_EQ(judged["lamps"], before["lamps"]);
  EXPECT_EQ(judged["bombs"], before["bombs"]);
  EXPECT_EQ(judged["money"], before["money"]);
  EXPECT_EQ(after["end_window"]["money"], "+100");
  EXPECT_EQ(after["end_window"], r[0].dumps[2]["end_window"]) << "the same pay and gift as without the taps";
  EXPECT_EQ(after["money"], r[0].dumps[2]["money"]);
  EXPECT_EQ(after["lamps"], r[0].dumps[2]["lamps"]) << "the lamp kept";
  EXPECT_EQ(after["bombs"], r[0].dumps[2]["bombs"]);
  EXPECT_EQ(after["lamp_face"], "count");
}
