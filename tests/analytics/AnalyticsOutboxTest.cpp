// The analytics outbox: when events reach analytics.jsonl, the line format, and that the
// file stays a list of whole lines whatever happened to an earlier run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/services/AnalyticsOutbox.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using namespace qb::test;

namespace {

const std::string PAYLOAD = R"({"ad_type":"rewarded","placement":"skip_level","result":"watched","connection":true})";

struct Outbox : ::testing::Test {
  ScratchDir dir;
  DebugLog log;
  std::string path = dir / AnalyticsOutbox::FILE_NAME;

  // Every line of the file, each of which must parse.
  std::vector<nlohmann::json> Lines() {
    std::vector<nlohmann::json> out;
    std::string bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.empty() || bytes.back() == '\n') << "the file ends with a whole line";
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
      out.push_back(j);
    }
    return out;
  }
};

}  // namespace

// What the log calls sent must survive an OS kill a moment later, so no event waits in
// memory for a batch.
TEST_F(Outbox, EachEventIsOneLineInTheFileAsSoonAsItIsReported) {
  AnalyticsOutbox outbox(path, &log);
  outbox.ReportEvent("level_start", R"({"level_number":0,"level_name":"0_level"})");
  outbox.ReportEvent("video_ads_watch", PAYLOAD);
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"level_start","data":{"level_number":0,"level_name":"0_level"}})"));
  EXPECT_EQ(lines[1]["event"], "video_ads_watch");
  EXPECT_EQ(lines[1]["data"]["result"], "watched");
  EXPECT_EQ(outbox.PendingCount(), 0u);
  outbox.SendEventsBuffer();
  EXPECT_EQ(Lines().size(), 2u) << "nothing is written twice";
}

TEST_F(Outbox, TheKeysOfAPayloadKeepTheirOrder) {
  AnalyticsOutbox outbox(path, &log);
  outbox.ReportEvent("video_ads_watch", PAYLOAD);
  outbox.SendEventsBuffer();
  EXPECT_EQ(ReadBytes(path), R"({"event":"video_ads_watch","data":)" + PAYLOAD + "}\n");
}

TEST_F(Outbox, ManyEventsWithoutASend_AreAllInTheFile_AndQuitAddsNothingTwice) {
  Engine e;
  AnalyticsOutbox outbox(path, &e.Log());
  e.AddModule(&outbox);
  for (std::size_t i = 0; i < AnalyticsOutbox::BATCH_SIZE + 3; ++i) outbox.ReportEvent("video_ads_started", PAYLOAD);
  EXPECT_EQ(Lines().size(), AnalyticsOutbox::BATCH_SIZE + 3);
  e.Quit();
  EXPECT_EQ(Lines().size(), AnalyticsOutbox::BATCH_SIZE + 3);
  EXPECT_EQ(outbox.PendingCount(), 0u);
}

TEST_F(Outbox, LaterRunsAppend) {
  {
    AnalyticsOutbox first(path, &log);
    first.ReportEvent("level_start", "{}");
    first.SendEventsBuffer();
  }
  AnalyticsOutbox second(path, &log);
  second.ReportEvent("level_finish", "{}");
  second.SendEventsBuffer();
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["event"], "level_finish");
}

// A run killed in the middle of a write can leave any prefix of its last batch. The next
// run must never glue its lines to such a fragment: it drops the fragment, keeps every
// whole line and appends its own.
TEST_F(Outbox, EveryTornEndingOfAnEarlierRunIsRepaired) {
  const std::string whole = "{\"event\":\"level_start\",\"data\":{}}\n";
  const std::string last = "{\"event\":\"video_ads_watch\",\"data\":" + PAYLOAD + "}\n";
  for (std::size_t cut = 0; cut <= last.size(); ++cut) {
    WriteBytes(path, whole + last.substr(0, cut));
    DebugLog runLog;
    {
      AnalyticsOutbox outbox(path, &runLog);
      outbox.ReportEvent("level_finish", "{}");
      outbox.SendEventsBuffer();
    }
    std::vector<nlohmann::json> lines = Lines();
    const bool lastWasWhole = cut == last.size();
    ASSERT_EQ(lines.size(), lastWasWhole ? 3u : 2u) << "cut at " << cut;
    EXPECT_EQ(lines.back()["event"], "level_finish") << "cut at " << cut;
    EXPECT_EQ(runLog.Contains("cut short"), cut != 0 && !lastWasWhole) << "cut at " << cut;
  }
}

TEST_F(Outbox, AFileThatCannotBeWrittenKeepsTheEventsForTheNextSend) {
  const std::string later = dir / "later";
  const std::string laterPath = later + "/" + AnalyticsOutbox::FILE_NAME;
  AnalyticsOutbox outbox(laterPath, &log);
  outbox.ReportEvent("level_start", "{}");
  outbox.SendEventsBuffer();
  EXPECT_EQ(outbox.PendingCount(), 1u);
  EXPECT_TRUE(log.Contains(laterPath)) << "the problem names the file";
  std::filesystem::create_directory(later);
  outbox.ReportEvent("level_finish", "{}");
  EXPECT_EQ(outbox.PendingCount(), 0u);
  path = laterPath;
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "level_start");
}

TEST_F(Outbox, APayloadThatIsNotJsonIsKeptAsText) {
  AnalyticsOutbox outbox(path, &log);
  outbox.ReportEvent("custom", "not {json");
  outbox.SendEventsBuffer();
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["data"], "not {json");
}

// However long the file stays unwritable, memory holds a bounded number of events: the
// oldest go, and the log says how many.
TEST_F(Outbox, WaitingEventsAreBounded_TheOldestDroppedAndCounted) {
  const std::string later = dir / "later";
  AnalyticsOutbox outbox(later + "/" + AnalyticsOutbox::FILE_NAME, &log);
  const std::size_t extra = 5;
  for (std::size_t i = 0; i < AnalyticsOutbox::MAX_PENDING + extra; ++i)
    outbox.ReportEvent("e", "{\"n\":" + std::to_string(i) + "}");
  EXPECT_EQ(outbox.PendingCount(), AnalyticsOutbox::MAX_PENDING);
  EXPECT_EQ(outbox.DroppedCount(), extra);
  int problemLines = 0;
  for (const std::string& l : log.Lines()) problemLines += l.find("cannot open") != std::string::npos ? 1 : 0;
  EXPECT_EQ(problemLines, 1) << "one line for the problem, not one per event";
  std::filesystem::create_directory(later);
  outbox.SendEventsBuffer();
  path = later + "/" + AnalyticsOutbox::FILE_NAME;
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), AnalyticsOutbox::MAX_PENDING);
  EXPECT_EQ(lines.front()["data"]["n"], extra) << "the oldest were dropped";
  EXPECT_TRUE(log.Contains(std::to_string(extra) + " oldest events were dropped"));
}

// A FIFO in the outbox's place would stop the game once its pipe is full.
TEST_F(Outbox, AFifoInItsPlace_IsRefusedWithoutBlocking) {
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  AnalyticsOutbox outbox(path, &log);
  for (int i = 0; i < 50; ++i) outbox.ReportEvent("video_ads_started", PAYLOAD);
  outbox.SendEventsBuffer();
  EXPECT_EQ(outbox.PendingCount(), 50u);
  EXPECT_TRUE(log.Contains("FIFO")) << "the log says why";
}

// The torn-tail repair cuts at most one unfinished line of a length this outbox writes;
// a longer tail without a line end is someone else's bytes and is kept whole.
TEST_F(Outbox, TheTornTailRepair_CutsOnlyALineTheOutboxCouldHaveWritten) {
  const std::string whole = "{\"event\":\"level_start\",\"data\":{}}\n";
  const std::size_t max = AnalyticsOutbox::MAX_LINE_BYTES;
  const struct {
    const char* name;
    std::string before;
    std::size_t kept;  // bytes of `before` left at the start of the file
  } cases[] = {
      {"a fragment just short of a line", whole + std::string(max - 1, 'x'), whole.size()},
      {"a tail as long as a line", whole + std::string(max, 'x'), whole.size() + max},
      {"three lines' worth without a line end", std::string(3 * max, 'x'), 3 * max},
      {"a short file without a line end", std::string(100, 'x'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, c.before);
    {
      DebugLog runLog;
      AnalyticsOutbox outbox(path, &runLog);
      outbox.ReportEvent("level_finish", "{}");
    }
    const std::string after = ReadBytes(path);
    ASSERT_GE(after.size(), c.kept);
    EXPECT_EQ(after.substr(0, c.kept), c.before.substr(0, c.kept)) << "kept bytes untouched";
    const std::string tail = after.substr(c.kept);
    const std::string ours = "{\"event\":\"level_finish\",\"data\":{}}\n";
    EXPECT_TRUE(tail == ours || tail == "\n" + ours) << "our line starts a line of its own";
  }
}

TEST_F(Outbox, StartsAfreshPastItsLimit_KeepingOneOlderFile) {
  AnalyticsOutbox outbox(path, &log);
  outbox.SetMaxFileBytes(4096);
  for (int i = 0; i < 200; ++i) outbox.ReportEvent("e", "{\"n\":" + std::to_string(i) + "}");
  std::vector<nlohmann::json> now = Lines();
  path += ".1";
  std::vector<nlohmann::json> older = Lines();
  EXPECT_LE(ReadBytes(path).size(), 4096u);
  EXPECT_LE(ReadBytes(path.substr(0, path.size() - 2)).size(), 4096u);
  ASSERT_FALSE(now.empty());
  ASSERT_FALSE(older.empty());
  EXPECT_EQ(now.back()["data"]["n"], 199);
  EXPECT_EQ(older.back()["data"]["n"].get<int>() + 1, now.front()["data"]["n"].get<int>()) << "no line lost at the turn";
}

// A folder at the older name cannot be renamed over; the file must still keep its limit.
TEST_F(Outbox, WhenTheOlderNameIsTaken_TheLimitStillHolds_AndItIsSaidOnce) {
  const std::string older = path + ".1";
  std::filesystem::create_directory(older);
  WriteBytes(older + "/keep", "not ours");
  AnalyticsOutbox outbox(path, &log);
  outbox.SetMaxFileBytes(4096);
  for (int i = 0; i < 400; ++i) outbox.ReportEvent("e", "{\"n\":" + std::to_string(i) + "}");
  EXPECT_LE(ReadBytes(path).size(), 4096u);
  std::vector<nlohmann::json> now = Lines();
  ASSERT_FALSE(now.empty());
  EXPECT_EQ(now.back()["data"]["n"], 399);
  EXPECT_EQ(ReadBytes(older + "/keep"), "not ours");
  std::size_t said = 0;
  for (const std::string& l : log.Lines()) said += l.find(older) != std::string::npos ? 1 : 0;
  EXPECT_EQ(said, 1u) << "the taken name is named once";
  EXPECT_GT(outbox.DroppedCount(), 0u) << "the events started over are counted";
}

// Events that waited out a stretch of full disk are written at once when it ends; that
// one batch used to take the file past its limit.
TEST_F(Outbox, EventsThatWaitedOutAFullDisk_DoNotTakeTheFilePastItsLimit) {
  const std::string later = dir / "later";
  path = later + "/" + AnalyticsOutbox::FILE_NAME;
  AnalyticsOutbox outbox(path, &log);
  outbox.SetMaxFileBytes(4096);
  for (int i = 0; i < 300; ++i) outbox.ReportEvent("e", "{\"n\":" + std::to_string(i) + "}");
  ASSERT_EQ(outbox.PendingCount(), 300u) << "nowhere to write yet";
  std::filesystem::create_directory(later);
  outbox.SendEventsBuffer();
  EXPECT_EQ(outbox.PendingCount(), 0u);
  EXPECT_LE(ReadBytes(path).size(), 4096u);
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["data"]["n"], 299) << "the newest are kept";
  EXPECT_EQ(outbox.DroppedCount() + lines.size(), 300u) << "every event is written or counted as dropped";
}

TEST_F(Outbox, AnEventTooLongForALine_KeepsItsName) {
  AnalyticsOutbox outbox(path, &log);
  outbox.ReportEvent("huge", "{\"name\":\"" + std::string(200000, 'n') + "\"}");
  std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "huge");
  EXPECT_LE(ReadBytes(path).size(), AnalyticsOutbox::MAX_LINE_BYTES);
}
