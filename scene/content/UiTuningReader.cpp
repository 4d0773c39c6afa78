// The "ui" section of content/tuning.json.
#include <initializer_list>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/Browser.h"
#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"
#include "ui/UiTuning.h"

namespace qb {

namespace {

using namespace json_fields;

// The keys of a table of fields, so a key added to the table is known with it.
template <typename Field, std::size_t N>
std::vector<std::string_view> KeysOf(const Field (&fields)[N]) {
  // The views point at the characters behind each key, not at the Field entries. With string
  // literals as keys, as in the tables here, the list stays valid even after the table is gone.
  // The order follows the table.
  std::vector<std::string_view> keys;
  for (const Field& f : fields) keys.push_back(f.key);
  return keys;
}

// Fills the colours from the "colors" section by pairing each key with a pointer to the field it
// sets, so adding a colour takes one table entry. An absent section is success and leaves c as it
// came in.
Result<void> ParseColors(const nlohmann::json& ui, const std::string& at, UiColors& c) {
  const nlohmann::json* j = nullptr;
  // Three outcomes have to be told apart: a failed Result (tests false) is passed up, success with
  // j still null means there is no section to read, and success with j set goes on to the reads.
  if (auto p = Section(ui, "colors", at, j); !p) return p;
  if (!j) return {};
  const std::string place = Where(at, "colors");
  struct Field {
    const char* key;
    Color* value;
  };
  // The pointers lead straight into the caller's c, so reading a colour through the table sets the
  // field itself and there is no copying step afterwards.
  const Field fields[] = {Field{"backdrop", &c.backdrop},     Field{"panel", &c.panel},
                          Field{"panelTitle", &c.panelTitle}, Field{"text", &c.text},
                          Field{"mutedText", &c.mutedText},   Field{"accent", &c.accent},
                          Field{"confirm", &c.confirm},       Field{"video", &c.video},
                          Field{"hudPill", &c.hudPill},       Field{"hudText", &c.hudText},
                          Field{"round", &c.round},           Field{"roundIcon", &c.roundIcon},
                          Field{"badge", &c.badge},           Field{"switchOn", &c.switchOn},
                          Field{"switchOff", &c.switchOff},   Field{"bonusUsed", &c.bonusUsed},
                          Field{"itemCard", &c.itemCard},     Field{"itemSelected", &c.itemSelected},
                          Field{"itemLocked", &c.itemLocked}, Field{"onAccent", &c.onAccent}};
  // Names are checked before any value is read, so a misspelled key is reported as unknown instead
  // of leaving its colour quietly unchanged.
  if (auto p = UnknownKey(*j, KeysOf(fields), place); !p) return p;
  for (const Field& f : fields)
    if (auto p = ReadColor(*j, f.key, place, *f.value); !p) return p;
  return {};
}

// Zero is refused along with negative numbers: 0.5 passes, 0 and -1 do not. The value must already
// have been read, since only the number is looked at here and the key serves just for the message.
Result<void> Positive(const std::string& place, const char* key, float v) {
  if (v > 0) return {};
  return Fail(Where(place, key) + ": expected a positive size");
}

// How the canvas fits a screen: every count of units must be positive, or a screen
// would be divided by nothing.
Result<void> ParseCanvasFit(const nlohmann::json& layout, const std::string& at, CanvasFitSettings& c) {
  const nlohmann::json* j = nullptr;
  if (auto p = Section(layout, "canvas", at, j); !p) return p;
  if (!j) return {};
  const std::string place = Where(at, "canvas");
  struct Field {
    const char* key;
    float* value;
  };
  // portraitMinAspect is a ratio rather than a length, but it follows the same rule as the sizes:
  // zero or less is refused.
  const Field fields[] = {Field{"portraitWidth", &c.portraitWidth}, Field{"portraitMinHeight", &c.portraitMinHeight},
                          Field{"landscapeHeight", &c.landscapeHeight}, Field{"landscapeMinWidth", &c.landscapeMinWidth},
                          Field{"portraitMinAspect", &c.portraitMinAspect}};
  if (auto p = UnknownKey(*j, KeysOf(fields), place); !p) return p;
  // Each value is written to its field before it is checked, so a refused one stays behind in c.
  // That does no harm because ParseUiTuning hands down a part of its working copy, which it drops
  // on failure.
  for (const Field& f : fields) {
    if (auto p = ReadFloat(*j, f.key, place, *f.value); !p) return p;
    // The check runs on whatever the field holds after the read, not only on keys present in the
    // file, so a section that sets one key has the other fields checked as well.
    if (auto p = Positive(place, f.key, *f.value); !p) return p;
  }
  return {};
}

// Works like ParseCanvasFit, with one field under a looser rule. A new entry in the table has to
// be positive unless it gets its own branch in the loop.
Result<void> ParseLandscape(const nlohmann::json& layout, const std::string& at, UiLandscapeLayout& l) {
  const nlohmann::json* j = nullptr;
  if (auto p = Section(layout, "landscape", at, j); !p) return p;
  if (!j) return {};
  const std::string place = Where(at, "landscape");
  struct Field {
    const char* key;
    float* value;
  };
  // Sizes must be positive; the cards' raise above the middle may be 0.
  const Field fields[] = {Field{"columnWidth", &l.columnWidth}, Field{"topBar", &l.topBar},
                          Field{"skipBottom", &l.skipBottom},   Field{"storeButtonsWidth", &l.storeButtonsWidth},
                          Field{"cardHeight", &l.cardHeight},   Field{"cardRaise", &l.cardRaise}};
  if (auto p = UnknownKey(*j, KeysOf(fields), place); !p) return p;
  for (const Field& f : fields) {
    if (auto p = ReadFloat(*j, f.key, place, *f.value); !p) return p;
    // The exception is found by comparing addresses, not key names, so it still holds if the key's
    // text changes. A raise of 0 passes here, while 0 for columnWidth goes to Positive and is
    // refused.
    if (f.value == &l.cardRaise) {
      if (l.cardRaise < 0) return Fail(Where(place, f.key) + ": expected a distance of 0 or more");
    } else if (auto p = Positive(place, f.key, *f.value); !p) {
      return p;
    }
  }
  return {};
}

// How a number of a window's group may be set: a position may lie anywhere, a gap or an
// inset may be 0, a size must be positive or the part would vanish.
enum class Measure { Position, Distance, Size };

// One float of a group: the key to look up, where to store the value and which rule it must meet.
// The entry does not own the target, so the layout it points into must outlive the ParseGroup
// call.
struct GroupNumber {
  const char* key;
  float* value;
  Measure measure;
};

// The same for a value with an x and a y. One measure covers both axes, so a pair cannot have a
// size on one axis and a position on the other.
struct GroupPair {
  const char* key;
  Vec2* value;
  Measure measure;
};

// Position has no branch and so falls through to success. For example, -5 passes as a Position but
// fails as a Distance, and 0 passes as a Distance but fails as a Size.
Result<void> CheckMeasure(const std::string& place, const char* key, float v, Measure m) {
  if (m == Measure::Size) return Positive(place, key, v);
  if (m == Measure::Distance && v < 0) return Fail(Where(place, key) + ": expected a distance of 0 or more");
  return {};
}

// One window's or part's numbers, layout.<name>: every key of the object must be one
// of the group's.
Result<void> ParseGroup(const nlohmann::json& layout, const char* name, const std::string& at,
                        std::initializer_list<GroupNumber> numbers, std::initializer_list<GroupPair> pairs) {
  // The group's object is looked up by name inside layout. If it is absent the call succeeds
  // without touching a target or running a check.
  const nlohmann::json* j = nullptr;
  if (auto p = Section(layout, name, at, j); !p) return p;
  if (!j) return {};
  const std::string place = Where(at, name);
  // Numbers and pairs sit side by side in the same JSON object, so their keys must be joined into
  // one list before the check. Checking either list alone would refuse the other's keys.
  std::vector<std::string_view> known;
  for (const GroupNumber& f : numbers) known.push_back(f.key);
  for (const GroupPair& f : pairs) known.push_back(f.key);
  if (auto p = UnknownKey(*j, known, place); !p) return p;
  // A number is stored first and checked afterwards, in the order of the list, so the first bad
  // entry listed is the one reported, wherever it stands in the file.
  for (const GroupNumber& f : numbers) {
    if (auto p = ReadFloat(*j, f.key, place, *f.value); !p) return p;
    if (auto p = CheckMeasure(place, f.key, *f.value, f.measure); !p) return p;
  }
  for (const GroupPair& f : pairs) {
    if (auto p = ReadVec2(*j, f.key, place, *f.value); !p) return p;
    // Both axes are tested here instead of through CheckMeasure, so that one message speaks for
    // the pair. As a Size, 0 by 40 is refused because one side is empty; as a Distance it is
    // accepted.
    const Vec2 v = *f.value;
    if (f.measure == Measure::Size && (v.x <= 0 || v.y <= 0))
      return Fail(Where(place, f.key) + ": expected a positive width and height");
    if (f.measure == Measure::Distance && (v.x < 0 || v.y < 0)) return Fail(Where(place, f.key) + ": expected gaps of 0 or more");
  }
  return {};
}

// Reads the groups one after another and stops at the first problem. Rules that tie two fields
// together stand after their group's ParseGroup call, because they need both final values. Those
// rules run even when the group is absent from the file, so the values already in l must meet them
// too.
Result<void> ParseWindowGroups(const nlohmann::json& layout, const std::string& at, UiLayout& l) {
  using M = Measure;
  // The short reference only keeps the table readable; the pointers taken through it lead into l
  // itself.
  UiCardLayout& c = l.card;
  if (auto p = ParseGroup(layout, "card", at,
                          {{"cornerRadius", &c.cornerRadius, M::Distance},
                           {"titleTop", &c.titleTop, M::Distance},
                           {"titleInset", &c.titleInset, M::Distance},
                           {"closeSize", &c.closeSize, M::Size},
                           {"closeInset", &c.closeInset, M::Distance}},
                          {});
      !p)
    return p;
  // Icon, label and gift positions use Position, so they may be negative. continueBottom is a
  // Distance and may not go below 0.
  UiEndWindowLayout& e = l.endWindow;
  if (auto p = ParseGroup(layout, "endWindow", at,
                          {{"cardHeight", &e.cardHeight, M::Size},
                           {"coinSize", &e.coinSize, M::Size},
                           {"moneyFontSize", &e.moneyFontSize, M::Size},
                           {"giftsY", &e.giftsY, M::Position},
                           {"giftIconSize", &e.giftIconSize, M::Size},
                           {"bombIconX", &e.bombIconX, M::Position},
                           {"bombLabelX", &e.bombLabelX, M::Position},
                           {"lampIconX", &e.lampIconX, M::Position},
                           {"lampLabelX", &e.lampLabelX, M::Position},
                           {"continueWidth", &e.continueWidth, M::Size},
                           {"continueBottom", &e.continueBottom, M::Distance}},
                          {{"coinPosition", &e.coinPosition, M::Position},
                           {"moneyPosition", &e.moneyPosition, M::Position},
                           {"moneySize", &e.moneySize, M::Size},
                           {"giftLabelSize", &e.giftLabelSize, M::Size}});
      !p)
    return p;
  // The knob's height is what remains of the switch after an inset above and below, which the
  // check after this group keeps above 0. With a switch height of 40, an inset of 19 leaves 2 and
  // passes, while 20 leaves 0 and is refused. Changing only switchSize can therefore bring a
  // message about knobInset.
  UiSettingsLayout& s = l.settings;
  if (auto p = ParseGroup(layout, "settings", at,
                          {{"cardHeight", &s.cardHeight, M::Size},
                           {"vibrationY", &s.vibrationY, M::Position},
                           {"soundY", &s.soundY, M::Position},
                           {"reducedMotionY", &s.reducedMotionY, M::Position},
                           {"tapToStrikeY", &s.tapToStrikeY, M::Position},
                           {"muteY", &s.muteY, M::Position},
                           {"landscapeWidth", &s.landscapeWidth, M::Size},
                           {"landscapeRowTop", &s.landscapeRowTop, M::Position},
                           {"landscapeRowStep", &s.landscapeRowStep, M::Distance},
                           {"rowInset", &s.rowInset, M::Distance},
                           {"rowHeight", &s.rowHeight, M::Size},
                           {"iconX", &s.iconX, M::Position},
                           {"iconSize", &s.iconSize, M::Size},
                           {"labelLeft", &s.labelLeft, M::Position},
                           {"knobInset", &s.knobInset, M::Distance},
                           {"privacyBottom", &s.privacyBottom, M::Distance},
                           {"privacyX", &s.privacyX, M::Position},
                           {"languageX", &s.languageX, M::Position}},
                          {{"labelSize", &s.labelSize, M::Size},
                           {"switchSize", &s.switchSize, M::Size},
                           {"languageButtonSize", &s.languageButtonSize, M::Size},
                           {"privacySize", &s.privacySize, M::Size}});
      !p)
    return p;
  // The knob fits inside the switch with its inset all round.
  if (s.switchSize.y - 2 * s.knobInset <= 0)
    return Fail(Where(Where(at, "settings"), "knobInset") + ": expected less than half the switch's height");
  // handOffset is a pair with the Position rule, so either axis may be negative, while
  // typeHintSize needs both axes above 0.
  UiTutorialLayout& g = l.tutorial;
  if (auto p = ParseGroup(layout, "tutorial", at,
                          {{"handSize", &g.handSize, M::Size},
                           {"captionWidth", &g.captionWidth, M::Size},
                           {"handFontSize", &g.handFontSize, M::Size},
                           {"handCaptionY", &g.handCaptionY, M::Position},
                           {"handCaptionLandscapeY", &g.handCaptionLandscapeY, M::Position},
                           {"typeHintY", &g.typeHintY, M::Position},
                           {"typeHintLandscapeWidth", &g.typeHintLandscapeWidth, M::Size},
                           {"typeHintCorner", &g.typeHintCorner, M::Distance},
                           {"typeHintFontSize", &g.typeHintFontSize, M::Size}},
                          {{"handOffset", &g.handOffset, M::Position}, {"typeHintSize", &g.typeHintSize, M::Size}});
      !p)
    return p;
  // As with the settings' knob, the fill takes what the inset leaves of the bar: a barHeight of 12
  // with a fillInset of 5 leaves 2 and passes, and an inset of 6 leaves nothing and is refused.
  UiMeterLayout& m = l.meter;
  if (auto p = ParseGroup(layout, "meter", at,
                          {{"width", &m.width, M::Size},
                           {"barHeight", &m.barHeight, M::Size},
                           {"fillInset", &m.fillInset, M::Distance},
                           {"top", &m.top, M::Distance},
                           {"landscapeTop", &m.landscapeTop, M::Distance},
                           {"markGap", &m.markGap, M::Distance},
                           {"markFontSize", &m.markFontSize, M::Size},
                           {"tickWidth", &m.tickWidth, M::Size}},
                          {{"markSize", &m.markSize, M::Size}});
      !p)
    return p;
  // The fill stands inside the track with its inset all round.
  if (m.barHeight - 2 * m.fillInset <= 0)
    return Fail(Where(Where(at, "meter"), "fillInset") + ": expected less than half the bar's height");
  // wheelStep is not a drawn size but uses the Size rule, which refuses a step of 0 or less.
  // cellGap is a Distance, so cells may touch.
  UiMapLayout& map = l.map;
  if (auto p = ParseGroup(layout, "map", at,
                          {{"cardHeight", &map.cardHeight, M::Size},
                           {"landscapeWidth", &map.landscapeWidth, M::Size},
                           {"cellSize", &map.cellSize, M::Size},
                           {"cellGap", &map.cellGap, M::Distance},
                           {"cellCorner", &map.cellCorner, M::Distance},
                           {"numberFontSize", &map.numberFontSize, M::Size},
                           {"gridTop", &map.gridTop, M::Distance},
                           {"gridBottom", &map.gridBottom, M::Distance},
                           {"gridInset", &map.gridInset, M::Distance},
                           {"buttonBottom", &map.buttonBottom, M::Distance},
                           {"wheelStep", &map.wheelStep, M::Size}},
                          {{"buttonSize", &map.buttonSize, M::Size}});
      !p)
    return p;
  UiDailyLayout& d = l.daily;
  if (auto p = ParseGroup(layout, "daily", at,
                          {{"cardBottom", &d.cardBottom, M::Distance},
                           {"titleFontSize", &d.titleFontSize, M::Size},
                           {"lineFontSize", &d.lineFontSize, M::Size},
                           {"smallFontSize", &d.smallFontSize, M::Size},
                           {"pillGap", &d.pillGap, M::Distance},
                           {"pillFontSize", &d.pillFontSize, M::Size},
                           {"statsCardHeight", &d.statsCardHeight, M::Size},
                           {"statsRowsTop", &d.statsRowsTop, M::Distance},
                           {"statsRowStep", &d.statsRowStep, M::Size},
                           {"statsLandscapeRowsTop", &d.statsLandscapeRowsTop, M::Distance},
                           {"statsLandscapeRowStep", &d.statsLandscapeRowStep, M::Size},
                           {"statsFontSize", &d.statsFontSize, M::Size}},
                          {{"cardSize", &d.cardSize, M::Size},
                           {"landscapeCardSize", &d.landscapeCardSize, M::Size},
                           {"landscapeCardMargin", &d.landscapeCardMargin, M::Distance},
                           {"pillSize", &d.pillSize, M::Size}});
      !p)
    return p;
  // priceGap is a Position despite its name, so it may be negative, unlike buttonGap, which may
  // not go below 0. This is the last group, so its result is the result of the whole function.
  UiStoreLayout& t = l.store;
  return ParseGroup(layout, "store", at,
                    {{"titleBand", &t.titleBand, M::Distance},
                     {"margin", &t.margin, M::Distance},
                     {"buttonGap", &t.buttonGap, M::Distance},
                     {"buttonInset", &t.buttonInset, M::Distance},
                     {"itemCorner", &t.itemCorner, M::Distance},
                     {"itemSelectedInset", &t.itemSelectedInset, M::Distance},
                     {"itemSelectedCorner", &t.itemSelectedCorner, M::Distance},
                     {"buyCoinX", &t.buyCoinX, M::Position},
                     {"buyLabelWidth", &t.buyLabelWidth, M::Size},
                     {"priceGap", &t.priceGap, M::Position},
                     {"priceWidth", &t.priceWidth, M::Size},
                     {"rewardLabelWidth", &t.rewardLabelWidth, M::Size}},
                    {});
}

// Reads the layout's own values first and then the nested sections, each into its part of l. The
// first problem ends the reading, so a wrong flat value is reported before one in a nested
// section.
Result<void> ParseLayout(const nlohmann::json& ui, const std::string& at, UiLayout& l) {
  const nlohmann::json* j = nullptr;
  if (auto p = Section(ui, "layout", at, j); !p) return p;
  if (!j) return {};
  const std::string place = Where(at, "layout");
  struct Field {
    const char* key;
    float* value;
  };
  // Single numbers that must be positive when the file sets them. Values that may be 0 are kept
  // out of this table and read further down with their own check.
  const Field fields[] = {Field{"hudTop", &l.hudTop},
                          Field{"hudMargin", &l.hudMargin},
                          Field{"roundButtonSize", &l.roundButtonSize},
                          Field{"moneyPillWidth", &l.moneyPillWidth},
                          Field{"hudFontSize", &l.hudFontSize},
                          Field{"captionFontSize", &l.captionFontSize},
                          Field{"bonusButtonSize", &l.bonusButtonSize},
                          Field{"bonusBottom", &l.bonusBottom},
                          Field{"panelWidth", &l.panelWidth},
                          Field{"titleFontSize", &l.titleFontSize},
                          Field{"labelFontSize", &l.labelFontSize},
                          Field{"buttonHeight", &l.buttonHeight},
                          Field{"captionWidth", &l.captionWidth}};
  // A width and height, or a pair of gaps, with its own flag for whether 0 will do. This local
  // type is separate from Measure::Size.
  struct Size {
    const char* key;
    Vec2* value;
    bool zeroAllowed;  // gaps may be 0, sizes may not
  };
  const Size sizes[] = {Size{"skipButtonSize", &l.skipButtonSize, false}, Size{"storeCellSize", &l.storeCellSize, false},
                        Size{"storeCellSpacing", &l.storeCellSpacing, true}};
  // The keys of both tables are collected from the tables themselves, so an entry added to either
  // is accepted without a second edit. A value read outside the tables needs its key added by hand
  // below.
  std::vector<std::string_view> known = KeysOf(fields), sizeKeys = KeysOf(sizes);
  known.insert(known.end(), sizeKeys.begin(), sizeKeys.end());
  known.insert(known.end(), {"roundButtonGap", "skipGap", "storeColumns", "storeBottom", "canvas", "landscape", "card",
                             "endWindow", "settings", "store", "tutorial", "meter", "map"});
  if (auto p = UnknownKey(*j, known, place); !p) return p;
  for (const Field& f : fields) {
    if (auto p = ReadFloat(*j, f.key, place, *f.value); !p) return p;
    // Only a number present in the file is checked here, so a value carried over from before is
    // left alone. ParseCanvasFit and ParseGroup differ: they check the field whether or not the
    // file names it.
    if (j->contains(f.key))
      if (auto p = Positive(place, f.key, *f.value); !p) return p;
  }
  for (const Size& f : sizes) {
    if (auto p = ReadVec2(*j, f.key, place, *f.value); !p) return p;
    const Vec2 v = *f.value;
    // The flag picks which test applies to both axes. A pair of 0 and 12 passes for
    // storeCellSpacing but is refused for storeCellSize, since one zero side is enough to fail.
    if (f.zeroAllowed ? (v.x < 0 || v.y < 0) : (v.x <= 0 || v.y <= 0))
      return Fail(Where(place, f.key) +
                  (f.zeroAllowed ? ": expected gaps of 0 or more" : ": expected a positive width and height"));
  }
  // The loop copies each small Field, but the copy still holds the pointer into l, so the read
  // reaches the real layout. Zero is accepted and means no gap.
  for (const Field gap : {Field{"roundButtonGap", &l.roundButtonGap}, Field{"skipGap", &l.skipGap}}) {
    if (auto p = ReadFloat(*j, gap.key, place, *gap.value); !p) return p;
    if (*gap.value < 0) return Fail(Where(place, gap.key) + ": expected a distance of 0 or more");
  }
  // The limits 1 and 8 go to ReadInt with the key, so there is no separate range check here as
  // there is for the floats.
  if (auto p = ReadInt(*j, "storeColumns", place, l.storeColumns, 1, 8); !p) return p;
  if (auto p = ReadFloat(*j, "storeBottom", place, l.storeBottom); !p) return p;
  if (l.storeBottom < 0) return Fail(Where(place, "storeBottom") + ": expected a distance of 0 or more");
  // The nested parsers get this object and its place, so their messages carry the key path from
  // the file name down.
  if (auto p = ParseCanvasFit(*j, place, l.canvas); !p) return p;
  if (auto p = ParseLandscape(*j, place, l.landscape); !p) return p;
  return ParseWindowGroups(*j, place, l);
}

}  // namespace

// LoadTuningContent calls this through its section table. The values are gathered in a copy and
// stored only when the whole section has passed, so a failure leaves out.ui as it was.
Result<void> ParseUiTuning(const nlohmann::json& root, const std::string& path, GameContent& out) {
  const std::string at = path + ": ui";
  auto found = root.find("ui");
  // No "ui" section is success: out.ui keeps its values and none of the checks below are run on
  // them.
  if (found == root.end()) return {};
  if (!found->is_object()) return Fail(at + ": expected an object");
  const nlohmann::json* section = &*found;
  // This list is kept by hand, apart from the reads below. A new setting needs both its key here
  // and its read, or the file that uses it is refused as having an unknown key.
  if (auto p = UnknownKey(*section,
                          {"privacyPolicyUrl", "storeSlideFrames", "storeSlideOffset", "buttonPressScale", "inactiveOpacity",
                           "hoverResize", "colors", "layout"},
                          at);
      !p)
    return p;
  // Starting from the current values rather than an empty UiTuning gives the settings that the
  // file leaves out something to keep.
  UiTuning t = out.ui;
  // The address test that follows looks at whatever t holds after this read, so with a "ui"
  // section present an address that was already there must pass as well.
  if (auto p = ReadString(*section, "privacyPolicyUrl", at, t.privacyPolicyUrl); !p) return p;
  // The address is handed to the system's opener: only a web address may get there.
  if (!Browser::IsWebAddress(t.privacyPolicyUrl))
    return Fail(at + ".privacyPolicyUrl: expected an http:// or https:// address without spaces");
  // The slide's length is a whole number of frames, with 0 and 600 passed as its limits.
  if (auto p = ReadInt(*section, "storeSlideFrames", at, t.storeSlideFrames, 0, 600); !p) return p;
  // The offset has no range check: either axis may be negative or 0.
  if (auto p = ReadVec2(*section, "storeSlideOffset", at, t.storeSlideOffset); !p) return p;
  if (auto p = ReadFloat(*section, "buttonPressScale", at, t.buttonPressScale); !p) return p;
  // The lower end is excluded and the upper included: 0 is refused, 2 is accepted and 2.1 is not.
  if (t.buttonPressScale <= 0 || t.buttonPressScale > 2)
    return Fail(at + ".buttonPressScale: expected a factor above 0 and at most 2");
  if (auto p = ReadFloat(*section, "inactiveOpacity", at, t.inactiveOpacity); !p) return p;
  // Both ends are allowed here, unlike the scale factors, so 0 and 1 are valid opacities.
  if (t.inactiveOpacity < 0 || t.inactiveOpacity > 1) return Fail(at + ".inactiveOpacity: expected an opacity from 0 to 1");
  if (auto p = ReadFloat(*section, "hoverResize", at, t.hoverResize); !p) return p;
  if (t.hoverResize <= 0 || t.hoverResize > 3) return Fail(at + ".hoverResize: expected a factor above 0 and at most 3");
  // Colours and layout are parsed into parts of the copy t. Passing out.ui's own members instead
  // would leave a half-read section behind when a later value fails.
  if (auto p = ParseColors(*section, at, t.colors); !p) return p;
  if (auto p = ParseLayout(*section, at, t.layout); !p) return p;
  // The only write to out. It must stay after the last check, because nothing undoes it.
  out.ui = t;
  return {};
}

}  // namespace qb
