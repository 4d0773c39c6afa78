// What a launch reads before the game is on screen: the level list and the first level's
// model, not every level's. Each later level's bake asset is read when that level is
// built. Counted through the model loader's own count of files read, on the shipped
// content, in this process.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/Runtime.h"
#include "common/GlobalData.h"
#include "level/ButtonTapTopPlay.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "tests/services/ScratchDir.h"
#include "ui/EndGameView.h"

using namespace qb;
using qb::test::ReadBytes;
using qb::test::ScratchDir;

namespace {

const std::string SHIPPED_CONTENT = std::string(QB_SOURCE_DIR) + "/content";

// How many different models the first `levels` levels of the shipped list use.
int ModelsOfFirstLevels(std::size_t levels) {
  std::set<std::string> models;
  const nlohmann::json list = nlohmann::json::parse(ReadBytes(SHIPPED_CONTENT + "/levels.json"));
  for (std::size_t i = 0; i < levels && i < list.size(); ++i) models.insert(list[i].at("model").get<std::string>());
  return static_cast<int>(models.size());
}

AppOptions Headless(const ScratchDir& scratch) {
  AppOptions a;
  a.headless = true;
  a.contentDir = SHIPPED_CONTENT;
  a.dataDir = scratch / "data";
  a.logFile = scratch / "data/debug.log";
  a.screenshotDir = scratch.Path();
  a.seed = 5;
  a.network = false;
  return a;
}

}  // namespace

TEST(Launch, ReadsTheFirstLevelsModelOnlyAndEachLaterOneWhenItsLevelIsBuilt) {
  ScratchDir scratch;
  Runtime rt(Headless(scratch));
  ASSERT_TRUE(rt.Start());
  auto filesRead = [&] { return rt.Content().models->FilesRead(); };
  EXPECT_EQ(filesRead(), 1) << "the start reads the first level's asset only";
  // A returning player: the first level's guide does not hold the keys back.
  rt.Prefs().SetInt(GlobalData::KEY_TUTORIAL_COMPLETED, 1);
  rt.Boot();
  EXPECT_EQ(filesRead(), 1) << "before the first frame";
  Driver driver(rt, [](const std::string&) {});
  driver.WaitForGameScene();
  EXPECT_EQ(filesRead(), 1) << "the game scene and the first level are built from what the start read";

  const int levels = static_cast<int>(rt.Content().levels.size());
  ASSERT_GE(levels, 4);
  for (int n = 2; n <= 4; ++n) {
    SCOPED_TRACE("building level " + std::to_string(n));
    const GameSceneRefs& refs = rt.Refs();
    driver.TapNode(&refs.startButton->GetNode(), "start");
    rt.GetEngine().GetInput().PressKey(Key::Tab);  // the debug skip: the level ends unsolved
    driver.RunFrames(1);
    driver.WaitSeconds(5);
    EXPECT_EQ(filesRead(), ModelsOfFirstLevels(static_cast<std::size_t>(n - 1))) << "the end window reads nothing";
    driver.TapNode(&refs.endGameView->_nextLevelButton->GetNode(), "continue");
    driver.RunFrames(2);
    ASSERT_EQ(GlobalData::CurrentLevelIndex(rt.Prefs()), n - 1);
    EXPECT_EQ(filesRead(), ModelsOfFirstLevels(static_cast<std::size_t>(n))) << "the levels played so far";
  }
  EXPECT_EQ(rt.ContentFailure(), std::nullopt);
  rt.Quit();
}
