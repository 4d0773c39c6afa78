// The store's content file and the economy and ui sections of the tuning file: a good
// file loads whole, a bad one is refused with one message naming the file, the place and
// what was expected.
#include <gtest/gtest.h>

#include <fstream>

#include "scene/GameContent.h"
#include "tests/scene/ContentProblem.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using namespace qb::test;

namespace {

// The loader takes a folder and finds the file by its fixed name, so the text is written under
// that name first. An empty result means the file loaded; otherwise it holds the message. A second
// call with the same folder replaces the earlier text.
std::optional<std::string> LoadStore(const ScratchDir& dir, const std::string& text, GameContent& out) {
  WriteBytes(dir / "store.json", text);
  return ProblemOf(LoadStoreContent(dir.Path(), out));
}

// Works as LoadStore does, with the tuning loader and its own file name; sections absent from the
// text are left to their defaults.
std::optional<std::string> LoadTuning(const ScratchDir& dir, const std::string& text, GameContent& out) {
  WriteBytes(dir / "tuning.json", text);
  return ProblemOf(LoadTuningContent(dir.Path(), out));
}

}  // namespace

TEST(StoreLoaderTest, TheShippedStoreLoads) {
  GameContent content;
  // QB_SOURCE_DIR is joined to the path at compile time, so the build must define it as a string
  // literal.
  auto problem = ProblemOf(LoadStoreContent(QB_SOURCE_DIR "/content", content));
  // The streamed *problem is evaluated only when the assertion fails, which is just when there is
  // a message to read.
  ASSERT_FALSE(problem) << *problem;
  // An ASSERT rather than an EXPECT, because the next line indexes the list.
  ASSERT_GE(content.storeItems.size(), 2u);
  EXPECT_EQ(content.storeItems[0].hammerId, 0);
}

TEST(StoreLoaderTest, ItemsKeepTheirOrderAndFields) {
  ScratchDir dir;
  GameContent content;
  // The dearer item comes first on purpose: the loader keeps the order of the file and does not
  // sort by price. The first item also leaves out its icon and colour, which are optional.
  auto problem = LoadStore(dir,
                           R"({"items": [{"name": "A", "price": 100, "hammer": 2},
                                         {"name": "B", "price": 20, "hammer": 0, "icon": "star", "color": "#FF000080"}]})",
                           content);
  ASSERT_FALSE(problem) << *problem;
  ASSERT_EQ(content.storeItems.size(), 2u);
  EXPECT_EQ(content.storeItems[0].name, "A");
  // The icon name used when the file gives none.
  EXPECT_EQ(content.storeItems[0].icon.name, "hammer");
  EXPECT_EQ(content.storeItems[1].price, 20);
  EXPECT_EQ(content.storeItems[1].icon.name, "star");
  // The last pair of an eight-digit colour is its opacity: 80 in hex is 128, and 128 / 255 is
  // about 0.502.
  EXPECT_NEAR(content.storeItems[1].icon.color.a, 128 / 255.0f, 1e-6);
}

TEST(StoreLoaderTest, BadStoreFilesNameTheFileThePlaceAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* message;  // after "<dir>/store.json: "
  };
  // Each text has a single defect, so the expected message can't be hidden by an earlier one.
  // Positions count from 0: a bad second item is reported as items[1]. A hammer may be sold once
  // only, and the refusal falls on the later item.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "expected a JSON object with a list \"items\""},
      {R"({"items": []})", "items: expected a list of at least one item"},
      {R"({"item": []})", "unknown key 'item', did you mean 'items'?"},
      {R"({"items": [3]})", "items[0]: expected an object with name, price and hammer"},
      {R"({"items": [{"name": "A", "hammer": 0}]})", "items[0].price: missing; expected a price in coins"},
      {R"({"items": [{"name": "A", "price": 1, "hammer": 0}, {"name": "B", "price": -5, "hammer": 1}]})",
       "items[1].price: expected a whole number from 0 to 1000000"},
      {R"({"items": [{"name": "A", "price": 1.5, "hammer": 0}]})", "items[0].price: expected a whole number"},
      {R"({"items": [{"name": "", "price": 1, "hammer": 0}]})", "items[0].name: expected a non-empty name"},
      {R"({"items": [{"name": "A", "price": 1, "hammer": 0, "prise": 3}]})",
       "items[0]: unknown key 'prise', did you mean 'price'?"},
      {R"({"items": [{"name": "A", "price": 1, "hammer": 0}, {"name": "B", "price": 1, "hammer": 0}]})",
       "items[1].hammer: expected a hammer no earlier item sells (0 is taken)"},
      {R"({"items": [{"name": "A", "price": 1, "hammer": 0, "color": "red"}]})",
       "items[0].color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // New content for each row, so the check for an empty list below can't be upset by another
    // row.
    GameContent content;
    auto problem = LoadStore(dir, c.text, content);
    ASSERT_TRUE(problem) << c.text;
    // The message must begin with the full path of the file; the text from the table may then
    // stand anywhere after it.
    EXPECT_EQ(problem->rfind(dir / "store.json: ", 0), 0u) << *problem;
    EXPECT_NE(problem->find(c.message), std::string::npos) << *problem;
    // In the row where the first item is good and the second has a price of -5, the good one must
    // not be left in the list either.
    EXPECT_TRUE(content.storeItems.empty()) << "nothing half-read: " << c.text;
  }
  // A folder without the file is refused as well, and here the whole message is compared, not a
  // part of it.
  ScratchDir empty;
  GameContent content;
  auto problem = ProblemOf(LoadStoreContent(empty.Path(), content));
  ASSERT_TRUE(problem);
  EXPECT_EQ(*problem, empty / "store.json" + ": cannot be read");
}

TEST(StoreLoaderTest, EconomyAndUiTuningLoadAndRefuseBadValues) {
  {
    ScratchDir dir;
    GameContent content;
    // Only some keys are given. The bomb has a price but no name, so its name must stay at the
    // default while the price changes.
    auto problem = LoadTuning(dir, R"({"economy": {"bomb": {"price": 55}, "storeRewardMoney": 80},
                                      "ui": {"privacyPolicyUrl": "https://example.org/p?x=1", "storeSlideFrames": 0}})",
                              content);
    ASSERT_FALSE(problem) << *problem;
    EXPECT_EQ(content.economy.bomb.price, 55);
    EXPECT_EQ(content.economy.bomb.name, "BonusBomb");
    EXPECT_EQ(content.economy.storeRewardMoney, 80);
    EXPECT_EQ(content.ui.privacyPolicyUrl, "https://example.org/p?x=1");
    // 0 is the lowest value allowed and must not be taken for a missing one; -1 is refused in the
    // table below.
    EXPECT_EQ(content.ui.storeSlideFrames, 0);
  }
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"economy": {"bomb": {"price": "cheap"}}})", "economy.bomb.price: expected a whole number"},
      {R"({"economy": {"lamp": {"name": "BonusBomb"}}})", "economy.lamp.name: expected a name other than the bomb's"},
      {R"({"economy": {"storeName": "my store"}})", "economy.storeName: expected a name of letters, digits and '_'"},
      {R"({"economy": 3})", "economy: expected an object"},
      {R"({"ui": {"privacyPolicyUrl": "file:///etc/passwd"}})", "ui.privacyPolicyUrl: expected an http:// or https:// address"},
      {R"({"ui": {"privacyPolicyUrl": "https://a.example/x; rm -rf ~"}})",
       "ui.privacyPolicyUrl: expected an http:// or https:// address"},
      {R"({"ui": {"privacyPolicyUrl": "--help"}})", "ui.privacyPolicyUrl: expected an http:// or https:// address"},
      {R"({"ui": {"storeSlideFrames": -1}})", "ui.storeSlideFrames: expected a whole number from 0 to 600"},
      {R"({"ui": {"colors": {"panel": "#12"}}})", "ui.colors.panel: expected a colour"},
      {R"({"ui": {"layout": {"panelWidth": 0}}})", "ui.layout.panelWidth: expected a positive size"},
      {R"({"ui": {"layout": {"storeCellSpacing": [-1, 0]}}})", "ui.layout.storeCellSpacing: expected gaps of 0 or more"},
  };
  // A new folder and new content per row keep the tuning text and values of one case out of the
  // next.
  for (const Case& c : cases) {
    ScratchDir dir;
    GameContent content;
    auto problem = LoadTuning(dir, c.text, content);
    ASSERT_TRUE(problem) << c.text;
    EXPECT_EQ(problem->rfind(dir / "tuning.json: ", 0), 0u) << *problem;
    EXPECT_NE(problem->find(c.message), std::string::npos) << *problem;
  }
}
