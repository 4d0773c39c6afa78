// The analytics outbox: when events reach analytics.jsonl, the line format, and that the
// file stays a list of whole lines whatever happened to an earlier run.
#include <gtest/gtest.h>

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

TEST_F(Outbox, EventsWaitUntilSentThenBecomeOneLineEach) {
  AnalyticsOutbox outbox(path, &log);
  outbox.ReportEvent("level_start", R"({"level_number":0,"level_name":"0_level"})");
  outbox.ReportEvent("video_ads_watch", PAYLOAD);
  EXPECT_FALSE(std::filesystem::exists(path));
  outbox.SendEventsBuffer();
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

TEST_F(Outbox, TwentyWaitingEventsAreSentWithoutBeingAsked) {
  AnalyticsOutbox outbox(path, &log);
  for (std::size_t i = 1; i < AnalyticsOutbox::BATCH_SIZE; ++i) outbox.ReportEvent("video_ads_started", PAYLOAD);
  EXPECT_FALSE(std::filesystem::exists(path));
  outbox.ReportEvent("video_ads_started", PAYLOAD);
  EXPECT_EQ(Lines().size(), AnalyticsOutbox::BATCH_SIZE);
}

TEST_F(Outbox, QuitSendsWhatWaits) {
  Engine e;
  AnalyticsOutbox outbox(path, &e.Log());
  e.AddModule(&outbox);
  outbox.ReportEvent("video_ads_available", PAYLOAD);
  e.RunFrame(1.0 / 60);
  EXPECT_FALSE(std::filesystem::exists(path));
  e.Quit();
  EXPECT_EQ(Lines().size(), 1u);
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
  outbox.SendEventsBuffer();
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
