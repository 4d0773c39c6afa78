// The "ads" section of tuning.json: the formats of the key and unit identifiers, the
// delay, the ad-error message, and messages that name the place without the secret;
// and the "analytics" section beside it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scene/GameContent.h"
#include "scene/content/TuningSections.h"
#include "tests/scene/ContentProblem.h"

using namespace qb;

namespace {

const std::string KEY(86, 'a');
const char* PATH = "content/tuning.json";

nlohmann::json Valid() {
  return nlohmann::json::parse(R"({"ads": {"sdkKey": ")" + KEY + R"(",
    "rewardedUnitId": "0123456789abcdef", "interstitialUnitId": "fedcba9876543210",
    "bannerUnitId": "00112233aabbccdd", "startAdDelaySeconds": 45,
    "adErrorMessage": {"fadingSpeed": 0.25, "color": "#FF000080"}}})");
}

std::optional<std::string> Parse(const nlohmann::json& root, GameContent& out) {
  return ProblemOf(ParseAdsTuning(root, PATH, out));
}

}  // namespace

TEST(AdsTuning, AValidSectionFillsEveryValue) {
  GameContent c;
  ASSERT_EQ(Parse(Valid(), c), std::nullopt);
  EXPECT_EQ(c.ads.applovinSdkKey, KEY);
  EXPECT_EQ(c.ads.adRewardUnitId, "0123456789abcdef");
  EXPECT_EQ(c.ads.adInterstitialId, "fedcba9876543210");
  EXPECT_EQ(c.ads.adBannerId, "00112233aabbccdd");
  EXPECT_FLOAT_EQ(c.ads.startAdDelaySeconds, 45.0f);
  EXPECT_FLOAT_EQ(c.ads.adErrorMessage.fadingSpeed, 0.25f);
  EXPECT_FLOAT_EQ(c.ads.adErrorMessage.color.a, 128 / 255.0f);
}

TEST(AdsTuning, AMissingSectionKeepsTheDefaults) {
  GameContent c;
  ASSERT_EQ(Parse(nlohmann::json::object(), c), std::nullopt);
  EXPECT_TRUE(c.ads.applovinSdkKey.empty());
  EXPECT_FLOAT_EQ(c.ads.startAdDelaySeconds, 90.0f);
}

struct BadCase {
  const char* name;
  const char* pointer;  // JSON pointer of the value to replace
  nlohmann::json value;
  const char* message;
};

class BadValues : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadValues, StopTheLoadNamingTheKey) {
  const BadCase& c = GetParam();
  nlohmann::json root = Valid();
  root[nlohmann::json::json_pointer(c.pointer)] = c.value;
  GameContent content;
  std::optional<std::string> problem = Parse(root, content);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find(PATH), std::string::npos) << *problem;
  EXPECT_NE(problem->find(c.message), std::string::npos) << *problem;
  EXPECT_EQ(problem->find(std::string(40, 'a')), std::string::npos) << "the key is a credential: " << *problem;
  EXPECT_TRUE(content.ads.applovinSdkKey.empty()) << "nothing half-read is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadValues,
    ::testing::Values(BadCase{"ShortKey", "/ads/sdkKey", std::string(85, 'a'), "ads.sdkKey: expected 86 characters"},
                      BadCase{"KeyWithASpace", "/ads/sdkKey", std::string(85, 'a') + " ", "ads.sdkKey: expected 86 characters"},
                      BadCase{"KeyNotAString", "/ads/sdkKey", 42, "ads.sdkKey: expected a string"},
                      BadCase{"UpperCaseHex", "/ads/rewardedUnitId", "0123456789ABCDEF",
                              "ads.rewardedUnitId: expected 16 lowercase"},
                      BadCase{"LongUnitId", "/ads/interstitialUnitId", "0123456789abcdef0", "ads.interstitialUnitId"},
                      BadCase{"NotHex", "/ads/bannerUnitId", "0123456789abcdeg", "ads.bannerUnitId"},
                      BadCase{"NegativeDelay", "/ads/startAdDelaySeconds", -1, "ads.startAdDelaySeconds"},
                      BadCase{"DelayNotANumber", "/ads/startAdDelaySeconds", "90", "ads.startAdDelaySeconds: expected a number"},
                      BadCase{"MessageNeverFades", "/ads/adErrorMessage/fadingSpeed", 0, "adErrorMessage.fadingSpeed"},
                      BadCase{"MessageNotAnObject", "/ads/adErrorMessage", "oops", "adErrorMessage: expected an object"},
                      BadCase{"SectionNotAnObject", "/ads", nlohmann::json::array(), "ads: expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The "analytics" section beside it: where the browser build delivers its events.
TEST(AnalyticsTuning, TheEndpointIsEmptyOrAWebAddressWithoutCredentials) {
  struct Case {
    nlohmann::json section;
    const char* refusal;  // "" when it loads
    const char* endpoint;
  };
  const Case cases[] = {
      {nlohmann::json::object(), "", ""},
      {{{"endpoint", ""}}, "", ""},
      {{{"endpoint", "https://collect.example.com/e"}}, "", "https://collect.example.com/e"},
      {{{"endpoint", "ftp://collect.example.com/"}},
       "content/tuning.json: analytics.endpoint: expected \"\" or an http:// or https://",
       ""},
      {{{"endpoint", "https://me:secret@collect.example.com/"}}, "analytics.endpoint: expected", ""},
      {{{"endpoint", 7}}, "content/tuning.json: analytics.endpoint: expected a string", ""},
      {{{"endpont", "https://collect.example.com/"}}, "unknown key 'endpont', did you mean 'endpoint'?", ""},
      {"https://collect.example.com/", "content/tuning.json: analytics: expected an object", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section.dump());
    GameContent content;
    std::optional<std::string> problem = ProblemOf(ParseAnalyticsTuning({{"analytics", c.section}}, PATH, content));
    if (*c.refusal == '\0') {
      EXPECT_EQ(problem, std::nullopt);
      EXPECT_EQ(content.analytics.endpoint, c.endpoint);
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.refusal), std::string::npos) << *problem;
      EXPECT_EQ(problem->find("secret"), std::string::npos) << "a credential is not repeated: " << *problem;
      EXPECT_TRUE(content.analytics.endpoint.empty());
    }
  }
}
