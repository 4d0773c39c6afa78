// Every text of the shipped look against what lies behind it, by the contrast ratio of the
// web's accessibility guidelines: at least 4.5:1, or 3:1 for large text (the title, the
// letters of the keys and the answer row). Where a text sits on a see-through pill, the
// pill is laid over the lightest and the darkest sky the backdrops give at that height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene/GameContent.h"
#include "tests/scene/ContentProblem.h"

namespace qb {
namespace {

double Channel(float c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const Color& c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
double Ratio(const Color& a, const Color& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` laid over `below` by its alpha.
Color Over(const Color& top, const Color& below) {
  auto mix = [&](float t, float b) { return t * top.a + b * (1.0f - top.a); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1.0f};
}
// The sky `down` of the way from the screen's top to its bottom, for every backdrop.
std::vector<Color> Skies(const LevelTuning& level, float down) {
  std::vector<Color> out;
  for (const Material& m : level.backdrops) {
    auto mix = [&](float t, float b) { return t * (1.0f - down) + b * down; };
    out.push_back({mix(m.gradientTop.r, m.color.r), mix(m.gradientTop.g, m.color.g), mix(m.gradientTop.b, m.color.b), 1.0f});
  }
  return out;
}

struct Pair {
  std::string what;
  Color text;
  std::vector<Color> behind;  // the text must read on each
  double least;
};

TEST(ShippedLook, EveryTextReadsAgainstWhatIsBehindIt) {
  GameContent c;
  auto problem = ProblemOf(LoadTuningContent(std::string(QB_SOURCE_DIR) + "/content", c));
  ASSERT_FALSE(problem) << *problem;
  const UiColors& ui = c.ui.colors;
  const LevelColors& lv = c.levelTuning.colors;
  ASSERT_FALSE(c.levelTuning.backdrops.empty());
  auto over = [](const Color& pill, std::vector<Color> skies) {
    for (Color& s : skies) s = Over(pill, s);
    return skies;
  };
  const std::vector<Color> topSkies = Skies(c.levelTuning, 0.1f), promptSkies = Skies(c.levelTuning, 0.7f);
  const double TEXT = 4.5, LARGE = 3.0;
  const Pair pairs[] = {
      {"the wallet and the level caption on their pills", ui.hudText, over(ui.hudPill, topSkies), TEXT},
      {"the menu's title over its shade", lv.title, over(lv.menuShade, topSkies), LARGE},
      {"the menu's prompt on its pill", lv.prompt, over(lv.promptPill, over(lv.menuShade, promptSkies)), TEXT},
      {"a price on the accent", ui.onAccent, {ui.accent}, TEXT},
      {"a count on its badge", ui.hudText, {ui.badge}, TEXT},
      {"a label on a rewarded-ad button", ui.hudText, {ui.video}, TEXT},
      {"a label on a confirm button", ui.hudText, {ui.confirm}, TEXT},
      {"text on a window's card", ui.text, {ui.panel}, TEXT},
      {"muted text (the privacy link) on a card", ui.mutedText, {ui.panel}, TEXT},
      {"a card's title", ui.panelTitle, {ui.panel}, TEXT},
      {"a key's letter", lv.keyLabel, {lv.key}, LARGE},
      {"a highlighted key's letter", lv.keyLabelHighlighted, {lv.key}, LARGE},
      {"a letter in the answer row", lv.slotLabel, {lv.slotNormal}, LARGE},
      {"a right letter", lv.slotLabelHighlighted, {lv.slotCorrect}, LARGE},
      {"a wrong letter", lv.slotLabelHighlighted, {lv.slotWrong}, LARGE},
      {"a frozen letter", lv.slotLabelFrozen, {lv.slotFrozen}, LARGE},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    for (const Color& b : p.behind) EXPECT_GE(Ratio(p.text, Over(b, Color::White())), p.least);
  }
}

}  // namespace
}  // namespace qb
