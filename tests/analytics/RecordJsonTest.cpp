// The JSON form of the five records: exact keys, value types and declared key order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/LevelFinishEvent.h"
#include "analytics/LevelStartEvent.h"
#include "analytics/RecordJson.h"
#include "analytics/VideoAdStarted.h"
#include "analytics/VideoAdsAvailable.h"
#include "analytics/VideoAdsWatch.h"

using namespace qb;

// Builds each analytics record with fixed values and compares the text RecordJson makes of it. The
// comparison is on raw strings because nlohmann::json sorts object keys by default, so parsed
// values would compare equal even if the declared key order were lost. The escaping test parses
// the text instead.
TEST(RecordJson, LevelStart_FirstStartOnANewDevice) {
  LevelStartEvent r(0, "0_level", 1, "medium", 0, false, "normal", "classic");
  EXPECT_EQ(RecordJson::ToJson(r),
            R"({"level_number":0,"level_name":"0_level","level_count":1,"level_diff":"medium","level_loop":0,)"
            R"("level_random":false,"level_type":"normal","game_mode":"classic"})");
}

// The eight start fields must come first and in the same order as in the start record, followed by
// the four that describe the ending.
TEST(RecordJson, LevelFinish_StartFieldsThenTheEnding) {
  LevelFinishEvent r(0, "0_level", 1, "medium", 0, false, "normal", "classic", "win", 37, 87, 0);
  EXPECT_EQ(RecordJson::ToJson(r),
            R"({"level_number":0,"level_name":"0_level","level_count":1,"level_diff":"medium","level_loop":0,)"
            R"("level_random":false,"level_type":"normal","game_mode":"classic",)"
            R"("result":"win","time":37,"progress":87,"adsContinue":0})");
}

// Three separate types must give the same four keys in the same order, with connection as a bare
// true or false and not as quoted text.
TEST(RecordJson, VideoEvents_ShareOneShape) {
  EXPECT_EQ(RecordJson::ToJson(VideoAdsAvailable("rewarded", "skip_level", "success", true)),
            R"({"ad_type":"rewarded","placement":"skip_level","result":"success","connection":true})");
  EXPECT_EQ(RecordJson::ToJson(VideoAdStarted("interstitial", "level_transition", "start", false)),
            R"({"ad_type":"interstitial","placement":"level_transition","result":"start","connection":false})");
  EXPECT_EQ(RecordJson::ToJson(VideoAdsWatch("rewarded", "get_skin", "clicked", true)),
            R"({"ad_type":"rewarded","placement":"get_skin","result":"clicked","connection":true})");
}

// Parsing back checks the value without fixing which escape form is used. An unescaped quote or
// raw newline would make the parse throw and fail the test.
TEST(RecordJson, TextIsEscaped) {
  std::string text = RecordJson::ToJson(VideoAdsWatch("rewarded", "odd \"reason\"\n\\", "watched", true));
  EXPECT_EQ(nlohmann::json::parse(text)["placement"], "odd \"reason\"\n\\");
}
