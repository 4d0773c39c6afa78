// Broken content never crashes the game: each file the loaders read (the level list, the
// store, the sound list, the tuning, a bake asset) is damaged by hand in the ways a
// designer's editor or a bad download damages files, and at random; every variant
// either loads or is refused with one message naming the file. The loaders run in this
// process for speed; the variants that load, and one refused variant of each file, also
// go through the built game, which must play with them or exit with status 4.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "deformation/BakeAssetFile.h"
#include "deformation/Crc32.h"
#include "scene/GameContent.h"
#include "tests/reliability/GameProcess.h"
#include "tests/scene/ContentProblem.h"

using nlohmann::json;
using namespace qb::test;

namespace {

namespace fs = std::filesystem;

using Edit = std::function<std::string(const std::string& shipped)>;

// One row of the table. `edit` is given the shipped bytes of `file` and returns the damaged ones,
// so a row holds no content of its own and follows the shipped file when that changes. `what` is
// used only to label failures and the list of variants that loaded.
struct Case {
  const char* file;  // inside the content folder
  const char* what;
  Edit edit;
};

// ------------------------------------------------------------------ edits

// Sets the value at a JSON pointer (creating the path), the rest as shipped.
Edit Set(const char* pointer, json value) {
  // The lambda keeps the bare `const char*`, not a copy of the text, so the pointer passed in must
  // outlive the edit. The string literals in the table do.
  return [pointer, value](const std::string& shipped) {
    json j = json::parse(shipped);
    // The non-const operator[] adds a member that is missing, so a case can set a tuning value the
    // shipped level doesn't spell out. With "/0/tuning/brushSize", the first level gets a `tuning`
    // object if it had none.
    j[json::json_pointer(pointer)] = value;
    return j.dump(1);
  };
}

// Drops one member of the object at `parent`, as in Erase("/0", "word") for the first level's
// word. A key that isn't there erases nothing and the variant then holds the shipped values, so a
// renamed field must be renamed in the table as well.
Edit Erase(const char* parent, const char* key) {
  return [parent, key](const std::string& shipped) {
    json j = json::parse(shipped);
    j[json::json_pointer(parent)].erase(key);
    return j.dump(1);
  };
}

// Puts raw bytes (not valid JSON text, or not UTF-8) where a string value was.
Edit RawString(const char* pointer, std::string bytes) {
  return [pointer, bytes](const std::string& shipped) {
    json j = json::parse(shipped);
    // The bytes can't go through the json value itself: dump() throws on a string that is not
    // UTF-8, and a number such as 1e999 doesn't fit a double. A plain marker is written out first
    // and swapped in the finished text.
    j[json::json_pointer(pointer)] = "@@RAW@@";
    std::string text = j.dump(1);
    // The 9 characters replaced are the 7 of the marker and its two quotes. The caller's bytes
    // must therefore bring their own quotes when a string is meant: 1e999 without them lands as a
    // bare number.
    return text.replace(text.find("\"@@RAW@@\""), 9, bytes);
  };
}

Edit Whole(std::string text) {
  return [text](const std::string&) { return text; };
}

// Keeps the leading part of the file, with `fraction` between 0 and 1 and the length rounded down:
// Cut(0.5) of 101 bytes keeps 50.
Edit Cut(double fraction) {
  return
      [fraction](const std::string& shipped) { return shipped.substr(0, static_cast<std::size_t>(shipped.size() * fraction)); };
}

// All the openers come first, then as many closers, so the text is balanced and only its depth is
// unusual: Nested(3, "[", "]") gives [[[]]].
std::string Nested(int depth, const char* open, const char* close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// The same idea for objects, which need a key at each level and a value in the innermost one: a
// depth of 2 gives {"min":{"min":0}}.
std::string NestedObject(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "{\"min\":";
  s += "0";
  for (int i = 0; i < depth; ++i) s += "}";
  return s;
}

// ------------------------------------------------------------------ bake assets

// The header of a bake asset (docs/bake-format.md); the streams behind it are
// compressed, so damage inside them is made by re-encoding an edited asset.
struct BakeLayout {
  // Values read from the header by LayoutOf; they stay zero until then.
  std::uint32_t flags = 0, n = 0, m = 0, g = 0;
  // Byte offsets from the start of the file, the same for each asset. The lengths at
  // `sectionLengths` are 4 bytes each, one after another, and the streams begin at `sections`.
  std::size_t positionExponent = 28, sectionLengths = 56, sections = 84;
};

// Reads four bytes, lowest first, whatever the byte order of the machine: 34 12 00 00 in hex gives
// 0x1234. The caller must make sure that at + 4 is within the string.
std::uint32_t U32At(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  // The step through unsigned char matters where char is signed: a byte of 0xFF would otherwise
  // widen to 0xFFFFFFFF and set the bits of the bytes above it.
  for (int k = 0; k < 4; ++k)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)])) << (8 * k);
  return v;
}

// The reverse of U32At. It overwrites four bytes in place, so the file keeps its length and the
// offsets of everything behind them.
void PutU32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Needs at least the first 28 bytes of a header, as it checks no length. Bake passes it the
// shipped asset, never a damaged one.
BakeLayout LayoutOf(const std::string& b) {
  BakeLayout l;
  l.flags = U32At(b, 12);
  l.n = U32At(b, 16);
  l.m = U32At(b, 20);
  l.g = U32At(b, 24);
  return l;
}

// The shipped asset read, changed and written again: damage behind a sound checksum
// and sound streams, as a faulty tool would write it.
using AssetEdit = std::function<void(qb::DeformBakeSO& asset, qb::Mesh& mesh)>;

Edit Reencoded(AssetEdit edit) {
  return [edit](const std::string& shipped) {
    qb::BakeAssetRead r = qb::DecodeBakeAsset(reinterpret_cast<const unsigned char*>(shipped.data()), shipped.size(), "shipped");
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
    // must return a string. The check below it then leaves with the shipped bytes, and the test
    // has already failed.
    EXPECT_TRUE(r.Ok()) << r.Error();
    if (!r.Ok()) return shipped;
    qb::DeformBakeSO asset = *r.Value();
    // The edit works on its own copy of the mesh, which then replaces the asset's pointer. The
    // mesh that was decoded stays as it was read.
    auto mesh = std::make_shared<qb::Mesh>(*asset._Mesh);
    edit(asset, *mesh);
    asset._Mesh = mesh;
    qb::Result<std::vector<unsigned char>> bytes = qb::EncodeBakeAsset(asset);
    // If the encoder itself refuses the edited asset, the result is an empty string, and the
    // loader is then given an empty file under this case's name.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  };
}

// Writes a valid checksum again, so the damage reaches the checks behind it.
std::string Resealed(std::string b) {
  // The checksum is the last four bytes and covers everything before them. A file with fewer than
  // four has no room for one and is returned as it is. Sealing must be the last step, since a
  // later change to any covered byte would make the checksum wrong again.
  if (b.size() < 4) return b;
  PutU32(b, b.size() - 4, qb::Crc32(reinterpret_cast<const unsigned char*>(b.data()), b.size() - 4));
  return b;
}

using BakeEdit = std::function<void(std::string& bytes, const BakeLayout& l)>;

// The edit gets the damaged copy together with the layout of the shipped asset, so it can still
// find its way after changing the header. With `reseal` false the old checksum stays, which is how
// the flipped byte tests the checksum itself; in the other cases a stale one would hide the check
// they are aimed at.
Edit Bake(BakeEdit edit, bool reseal = true) {
  return [edit, reseal](const std::string& shipped) {
    std::string b = shipped;
    edit(b, LayoutOf(shipped));
    return reseal ? Resealed(b) : b;
  };
}

// ------------------------------------------------------------------ the table

const char* const BAKE = "bake/chair.bake";

// A row doesn't say whether its variant should load or be refused: the loader decides that in the
// test, and what must follow depends on the answer. A new row needs a file that Loaders::Load and
// Shipped know, and an edit that finds its pointers in the shipped file.
std::vector<Case> HandMade() {
  return {
      // levels.json
      {"levels.json", "empty file", Whole("")},
      {"levels.json", "an object instead of a list", Whole("{\"word\": \"chair\", \"model\": \"chair\"}")},
      {"levels.json", "an empty list", Whole("[]")},
      {"levels.json", "word is a number", Set("/0/word", 7)},
      {"levels.json", "word missing", Erase("/0", "word")},
      {"levels.json", "model missing", Erase("/0", "model")},
      {"levels.json", "unknown model", Set("/0/model", "spaceship")},
      {"levels.json", "word with a digit", Set("/0/word", "ch4ir")},
      {"levels.json", "word not UTF-8", RawString("/0/word", "\"ch\xff\xfeir\"")},
      {"levels.json", "word with an accented letter", Set("/0/word", "caf\xc3\xa9")},
      {"levels.json", "word longer than the answer row", Set("/0/word", "abcdefghijklmnopqrstu")},
      {"levels.json", "negative money", Set("/0/money", -50)},
      {"levels.json", "money past any int", Set("/0/money", 9223372036854775807LL)},
      {"levels.json", "money as text", Set("/0/money", "50")},
      {"levels.json", "money as 1e999", RawString("/0/money", "1e999")},
      {"levels.json", "zero money", Set("/0/money", 0)},
      {"levels.json", "tuning is a list", Set("/0/tuning", json::array())},
      {"levels.json", "deviance min above max", Set("/0/tuning/deviance", {{"min", 0.9}, {"max", 0.1}})},
      {"levels.json", "huge deviance", Set("/0/tuning/deviance", {{"min", 1e30}, {"max", 3e38}})},
      {"levels.json", "deviance past a float", Set("/0/tuning/deviance/max", 1e300)},
      {"levels.json", "negative brush size", Set("/0/tuning/brushSize", -1)},
      {"levels.json", "zero brush size", Set("/0/tuning/brushSize", 0)},
      {"levels.json", "huge brush size and power", Set("/0/tuning", {{"brushSize", 1e30}, {"brushPower", 1e30}})},
      {"levels.json", "zero tick rate", Set("/0/tuning/timeTickRate", 0)},
      {"levels.json", "negative tick rate", Set("/0/tuning/timeTickRate", -1)},
      {"levels.json", "no falloff keys", Set("/0/tuning/falloff", json::array())},
      {"levels.json", "falloff key without a value", Set("/0/tuning/falloff", json::array({{{"time", 0}}}))},
      {"levels.json", "falloff keys out of order",
       Set("/0/tuning/falloff", json::array({{{"time", 1}, {"value", 1}}, {{"time", 0}, {"value", 0}}}))},
      {"levels.json", "unknown deform type", Set("/0/tuning/type", 7)},
      {"levels.json", "colour not a colour", Set("/0/color", "#GG0000")},
      {"levels.json", "a level that is null", Set("/1", nullptr)},
      {"levels.json", "deep nesting", Whole(Nested(100000, "[", "]"))},
      {"levels.json", "deep nesting in a level", Set("/0/tuning/deviance", json::parse(NestedObject(500)))},
      {"levels.json", "truncated", Cut(0.5)},
      {"levels.json", "one level, two hundred times",
       [](const std::string& shipped) {
         json j = json::parse(shipped), many = json::array();
         // Goes round the shipped levels until there are 200 entries: with five of them, entry 7
         // is a copy of level index 2. The list must not be empty, as the remainder would then
         // divide by zero.
         for (int i = 0; i < 200; ++i) many.push_back(j[static_cast<std::size_t>(i) % j.size()]);
         return many.dump();
       }},
      // store.json
      {"store.json", "empty file", Whole("")},
      {"store.json", "no items", Set("/items", json::array())},
      {"store.json", "items not a list", Set("/items", "hammers")},
      {"store.json", "negative price", Set("/items/1/price", -100)},
      {"store.json", "price as 1e999", RawString("/items/1/price", "1e999")},
      {"store.json", "price past any int", Set("/items/1/price", 1e19)},
      {"store.json", "price as text", Set("/items/1/price", "150")},
      {"store.json", "every price zero",
       [](const std::string& shipped) {
         json j = json::parse(shipped);
         // The loop variable is a reference so that the prices change inside `j`; a copy would
         // leave the dumped text as shipped.
         for (auto& item : j["items"]) item["price"] = 0;
         return j.dump();
       }},
      {"store.json", "a hammer the hammer has no skin for", Set("/items/1/hammer", 999)},
      {"store.json", "the owned item's hammer has no skin", Set("/items/0/hammer", 40)},
      {"store.json", "negative hammer", Set("/items/1/hammer", -1)},
      {"store.json", "a hammer sold twice", Set("/items/2/hammer", 1)},
      {"store.json", "name missing", Erase("/items/1", "name")},
      {"store.json", "name not UTF-8",
       RawString("/items/1/name",
                 "\"Ru\xc0\xaf"
                 "by\"")},
      {"store.json", "a single item",
       [](const std::string& shipped) {
         json j = json::parse(shipped);
         // json::array is spelled out so that the result is a list holding one item, whatever the
         // braces alone would be taken for.
         j["items"] = json::array({j["items"][0]});
         return j.dump();
       }},
      {"store.json", "deep nesting", Whole("{\"items\": " + Nested(100000, "[", "]") + "}")},
      {"store.json", "truncated", Cut(0.6)},
      // sounds.json
      {"sounds.json", "empty file", Whole("")},
      {"sounds.json", "no sounds at all", Whole("[]")},
      {"sounds.json", "unknown type", Set("/0/type", "Explosion")},
      {"sounds.json", "type None", Set("/0/type", "None")},
      {"sounds.json", "a type listed twice", Set("/1/type", "Click")},
      {"sounds.json", "file missing", Erase("/0", "file")},
      {"sounds.json", "file outside the folder", Set("/0/file", "../levels.json")},
      {"sounds.json", "absolute file", Set("/0/file", "/etc/passwd")},
      {"sounds.json", "file that does not exist", Set("/0/file", "nothing.wav")},
      {"sounds.json", "file not UTF-8", RawString("/0/file", "\"cl\xffick.wav\"")},
      {"sounds.json", "volume above one", Set("/0/volume", 2)},
      {"sounds.json", "negative volume", Set("/0/volume", -0.5)},
      {"sounds.json", "zero pitch", Set("/0/pitch", 0)},
      {"sounds.json", "volume as -1e999", RawString("/0/volume", "-1e999")},
      {"sounds.json", "huge pitch", Set("/0/pitch", 1e308)},
      {"sounds.json", "loop as text", Set("/0/loop", "yes")},
      {"sounds.json", "a sound that is a number", Set("/2", 3)},
      {"sounds.json", "deep nesting", Whole(Nested(100000, "[", "]"))},
      {"sounds.json", "truncated", Cut(0.3)},
      // tuning.json
      {"tuning.json", "empty file", Whole("")},
      {"tuning.json", "a list instead of an object", Whole("[]")},
      {"tuning.json", "no sections at all", Whole("{}")},
      {"tuning.json", "key count as text", Set("/level/keyCount", "12")},
      {"tuning.json", "no keys", Set("/level/keyCount", 0)},
      {"tuning.json", "negative key count", Set("/level/keyCount", -12)},
      {"tuning.json", "a million keys", Set("/level/keyCount", 1000000)},
      {"tuning.json", "fewer keys than the longest word", Set("/level/keyCount", 3)},
      {"tuning.json", "one slot", Set("/level/slotCount", 1)},
      {"tuning.json", "zero keys per row", Set("/level/layout/keysPerRow", 0)},
      {"tuning.json", "key size past a float", Set("/level/layout/keySize", {1e300, 140})},
      {"tuning.json", "huge key font", Set("/level/layout/keyFontSize", 1e30)},
      {"tuning.json", "negative key font", Set("/level/layout/keyFontSize", -80)},
      {"tuning.json", "negative slot gap", Set("/level/layout/slotGap", -500)},
      {"tuning.json", "no backdrops", Set("/level/backdrops", json::array())},
      {"tuning.json", "title not UTF-8", RawString("/level/title", "\"QU\xffORBLE\"")},
      {"tuning.json", "an empty title", Set("/level/title", "")},
      {"tuning.json", "a very long title", Set("/level/title", std::string(20000, 'Q'))},
      {"tuning.json", "model size zero", Set("/level/world/modelSize", 0)},
      {"tuning.json", "model size past a float", Set("/level/world/modelSize", 1e300)},
      {"tuning.json", "field of view 180", Set("/level/world/cameraFieldOfView", 180)},
      {"tuning.json", "negative ad delay", Set("/ads/startAdDelaySeconds", -90)},
      {"tuning.json", "huge ad delay", Set("/ads/startAdDelaySeconds", 1e30)},
      {"tuning.json", "sdk key too short", Set("/ads/sdkKey", "abc")},
      {"tuning.json", "ad message never fades", Set("/ads/adErrorMessage/fadingSpeed", 0)},
      {"tuning.json", "negative bonus price", Set("/economy/bomb/price", -40)},
      {"tuning.json", "both bonuses one name", Set("/economy/lamp/name", "BonusBomb")},
      {"tuning.json", "an empty bonus name", Set("/economy/bomb/name", "")},
      {"tuning.json", "an empty store name", Set("/economy/storeName", "")},
      {"tuning.json", "no hammer skins", Set("/hammer/skins", json::array())},
      {"tuning.json", "one hammer skin",
       Set("/hammer/skins", json::array({{{"name", "Only"}, {"head", "#FFFFFF"}, {"handle", "#000000"}, {"band", "#FF0000"}}}))},
      {"tuning.json", "hammer with two sides", Set("/hammer/shape/sides", 2)},
      {"tuning.json", "a hammer with a million sides", Set("/hammer/shape/sides", 1000000)},
      {"tuning.json", "zero strike time", Set("/hammer/strikeSeconds", 0)},
      {"tuning.json", "min angle above max", Set("/hammer/minAngle", 170)},
      {"tuning.json", "huge turning rate", Set("/hammer/turningRate", 1e38)},
      {"tuning.json", "turning rate as 1e999", RawString("/hammer/turningRate", "1e999")},
      {"tuning.json", "zero store columns", Set("/ui/layout/storeColumns", 0)},
      {"tuning.json", "a slide of no frames", Set("/ui/storeSlideFrames", 0)},
      {"tuning.json", "a privacy address that is not one", Set("/ui/privacyPolicyUrl", "javascript:alert(1)")},
      {"tuning.json", "deep nesting in a section", Set("/ui", json::parse(Nested(2000, "[", "]")))},
      {"tuning.json", "truncated", Cut(0.7)},
      // a bake asset
      {BAKE, "empty file", Whole("")},
      {BAKE, "truncated", Cut(0.5)},
      {BAKE, "one byte flipped", Bake([](std::string& b, const BakeLayout& l) { b[l.sections + 5] ^= 0x40; }, false)},
      {BAKE, "the previous format version", Bake([](std::string& b, const BakeLayout&) { PutU32(b, 8, 1); })},
      {BAKE, "unknown flags", Bake([](std::string& b, const BakeLayout&) { PutU32(b, 12, 0xFF); })},
      {BAKE, "a vertex count of four billion", Bake([](std::string& b, const BakeLayout&) { PutU32(b, 16, 0xFFFFFFFFu); })},
      {BAKE, "a vertex count its stream cannot hold", Bake([](std::string& b, const BakeLayout& l) { PutU32(b, 16, l.n * 64); })},
      {BAKE, "more groups than vertices", Bake([](std::string& b, const BakeLayout& l) { PutU32(b, 24, l.n + 1); })},
      {BAKE, "a position grid out of range",
       Bake([](std::string& b, const BakeLayout& l) { PutU32(b, l.positionExponent, 1000); })},
      {BAKE, "a section longer than the file",
       Bake([](std::string& b, const BakeLayout& l) { PutU32(b, l.sectionLengths, 0x7FFFFFFFu); })},
      {BAKE, "a stream cut short inside", Bake([](std::string& b, const BakeLayout& l) {
         // The positions one byte shorter and the normals one longer: the sizes add up.
         PutU32(b, l.sectionLengths, U32At(b, l.sectionLengths) - 1);
         PutU32(b, l.sectionLengths + 4, U32At(b, l.sectionLengths + 4) + 1);
       })},
      {BAKE, "a triangle past the last vertex",
       Reencoded([](qb::DeformBakeSO&, qb::Mesh& m) { m.triangles[0] = m.VertexCount(); })},
      {BAKE, "a negative triangle index", Reencoded([](qb::DeformBakeSO&, qb::Mesh& m) { m.triangles[0] = -1; })},
      {BAKE, "welded groups out of order",
       Reencoded([](qb::DeformBakeSO& a, qb::Mesh&) { std::swap(a._VertexWieldRaw[0], a._VertexWieldRaw[1]); })},
      {BAKE, "an empty welded group", Reencoded([](qb::DeformBakeSO& a, qb::Mesh&) { a._VertexWieldRaw.emplace_back(); })},
      {BAKE, "a mask above one", Reencoded([](qb::DeformBakeSO& a, qb::Mesh&) { a._VertexMask[0] = 2.0f; })},
      {BAKE, "every mask zero",
       Reencoded([](qb::DeformBakeSO& a, qb::Mesh&) { a._VertexMask.assign(a._VertexMask.size(), 0.0f); })},
      {BAKE, "every mask one",
       Reencoded([](qb::DeformBakeSO& a, qb::Mesh&) { a._VertexMask.assign(a._VertexMask.size(), 1.0f); })},
      // Forty more doublings of the grid step: every position exactly 2^40 times as far out.
      {BAKE, "the model a trillion units wide",
       Bake([](std::string& b, const BakeLayout& l) { PutU32(b, l.positionExponent, U32At(b, l.positionExponent) + 40); })},
      {BAKE, "every triangle a point", Reencoded([](qb::DeformBakeSO&, qb::Mesh& m) {
         // k / 3 * 3 is the first corner of the triangle that k belongs to: for k = 3, 4 and 5 it
         // is 3. The first corner is assigned to itself, so it still has its value when the other
         // two copy it, and all three corners become one vertex.
         for (std::size_t k = 0; k < m.triangles.size(); ++k) m.triangles[k] = m.triangles[k / 3 * 3];
       })},
  };
}

// ------------------------------------------------------------------ loading

// Loads what the game would load from a content folder holding `file` with `bytes`,
// through that file's own loader; returns the loader's message, or "" when it loaded.
class Loaders {
 public:
  // Loads the shipped tuning and models once, and Load copies them for each case. A constructor
  // can't use ASSERT, so a failure is kept as a message, and a test must check BaseProblem()
  // before it trusts any answer from Load.
  Loaders() {
    // The level list is read against the tuning and models already loaded.
    std::optional<std::string> problem = ProblemOf(qb::LoadTuningContent(SHIPPED_CONTENT, _base));
    // Skipped when the tuning already failed, so the message kept is that of the first failure.
    if (!problem) problem = ProblemOf(qb::LoadModelContent(SHIPPED_CONTENT, _base));
    _baseProblem = problem.value_or("");
  }
  const std::string& BaseProblem() const { return _baseProblem; }

  // `dir` should be a new folder for each call, since nothing is removed from it. The four JSON
  // files are written there and read back by their loader. A name that matches no branch runs no
  // loader and comes back as "", which callers take for loaded.
  std::string Load(const std::string& dir, const std::string& file, const std::string& bytes) {
    // A bake asset is decoded straight from memory and nothing is written to disk. `dir` only
    // serves to build the name that the decoder puts in its message.
    if (file == BAKE) {
      qb::BakeAssetRead r =
          qb::DecodeBakeAsset(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), dir + "/" + file);
      return r.Ok() ? "" : r.Error();
    }
    fs::create_directories(dir);
    WriteBytes(dir + "/" + file, bytes);
    // A fresh copy for each case, so that whatever a loader fills in, even before refusing, can't
    // reach the next case.
    qb::GameContent content = _base;
    std::optional<std::string> problem;
    if (file == "levels.json") problem = ProblemOf(qb::LoadLevelContent(dir, content));
    if (file == "store.json") problem = ProblemOf(qb::LoadStoreContent(dir, content));
    if (file == "sounds.json") problem = ProblemOf(qb::LoadSoundContent(dir, content));
    if (file == "tuning.json") {
      // The damaged tuning is loaded over the copy, then the shipped level list is read against
      // it. A refusal here can therefore come from either file, which ExpectOneMessageNaming
      // allows for.
      problem = ProblemOf(qb::LoadTuningContent(dir, content));
      // The level list is checked against the key and slot counts of the tuning.
      if (!problem) problem = ProblemOf(qb::LoadLevelContent(SHIPPED_CONTENT, content));
    }
    return problem.value_or("");
  }

 private:
  qb::GameContent _base;
  std::string _baseProblem;
};

std::string Shipped(const std::string& file) {
  // The asset comes from the folder of built bakes and not from the shipped content, although BAKE
  // is the path it has inside a content folder.
  if (file == BAKE) return ReadBytes(BUILT_BAKES + "/chair.bake");
  return ReadBytes(SHIPPED_CONTENT + "/" + file);
}

// A refusal is one line that names the file it is about. Key and slot counts that no
// longer fit a word are reported at the level that does not fit, naming the level list.
void ExpectOneMessageNaming(const std::string& message, const std::string& file, const std::string& what) {
  // Only the last part of the path has to appear, so for the asset a message with "chair.bake" is
  // enough, whatever folder stands in front of it.
  const std::string base = fs::path(file).filename().string();
  // The second half is the one exception. With a key count of 3 the tuning itself may load, and
  // the complaint then comes from the level whose word doesn't fit. It counts as named only if it
  // also has the wording about letter keys, so another complaint about the level list still fails.
  const bool named =
      message.find(base) != std::string::npos || (base == "tuning.json" && message.find("levels.json") != std::string::npos &&
                                                  message.find("letter keys and") != std::string::npos);
  EXPECT_TRUE(named) << what << ": " << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << what << ": " << message;
}

// What the game plays on content that loaded: a level won, the store, both hints.
const char* const PLAY =
    "frames 2\ntap start\nhold 30\ndrag 5 0 20\nsolve\nwait 2.4\nwait 4\ntap continue\nframes 2\n"
    "tap store\nwait 1\ntap store-buy\ntap store-item #1\ntap store-close\nwait 1\n"
    "tap start\ntap lamp\ntap bomb\nhold 20\nsolve\nwait 3\ndump\nquit\n";

// A variant to be played by the built game. `loaded` is the verdict of the loader in this process,
// and the game has to come to the same one.
struct BinaryCase {
  std::string file, what, bytes;
  bool loaded = false;
};

// The asset of the model the `index`th level of the shipped list plays (from 0).
std::string LevelAsset(std::size_t index) {
  return "bake/" + json::parse(ReadBytes(SHIPPED_CONTENT + "/levels.json")).at(index).at("model").get<std::string>() + ".bake";
}

// Runs each case through the game, on a copy of a returning player's install.
void ThroughTheGame(const ScratchDir& scratch, const std::vector<BinaryCase>& cases) {
  const std::string install = scratch / "install";
  {
    GameLaunch first;
    first.script = "frames 2\ntap start\nframes 2\nquit\n";
    first.dataDir = install;
    first.workDir = scratch / "first";
    GameResult r = RunGame(first);
    ASSERT_TRUE(r.ExitedWith(0)) << r.Describe();
  }
  std::vector<GameLaunch> launches;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string name = "game" + std::to_string(i);
    GameLaunch l;
    l.script = PLAY;
    l.dataDir = scratch / (name + "-data");
    fs::copy(install, l.dataDir, fs::copy_options::recursive);
    // The start reads the first level's asset only, so a damaged asset goes in as that one.
    const std::string file = cases[i].file == BAKE ? LevelAsset(0) : cases[i].file;
    l.contentDir = ContentWith(scratch / (name + "-content"), {{file, cases[i].bytes}});
    l.workDir = scratch / name;
    l.timeoutSeconds = 60;
    launches.push_back(l);
  }
  const std::vector<GameResult> results = RunGames(launches);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const BinaryCase& c = cases[i];
    const GameResult& r = results[i];
    SCOPED_TRACE(c.file + ": " + c.what);
    EXPECT_FALSE(r.SanitizerReport()) << r.err;
    if (c.loaded) {
      EXPECT_TRUE(r.ExitedWith(0)) << r.Describe();
      EXPECT_EQ(r.dumps.size(), 1u);
    } else {
      ASSERT_TRUE(r.ExitedWith(4)) << r.Describe();
      EXPECT_TRUE(r.dumps.empty()) << "the game did not start";
      ASSERT_FALSE(r.err.empty());
      ExpectOneMessageNaming(r.err.substr(0, r.err.size() - 1), c.file == BAKE ? LevelAsset(0) : c.file, c.what);
      EXPECT_EQ(r.err.back(), '\n');
    }
  }
}

// Seeded damage of the kinds a disk or a transfer does: flipped and overwritten bytes,
// cuts, spans repeated or dropped.
std::string Mutated(const std::string& shipped, std::mt19937& rng) {
  std::string b = shipped;
  // Gives an index from 0 to n - 1. The distribution includes its upper bound, hence the - 1,
  // which would wrap round for n = 0. The standard fixes the numbers mt19937 produces but not how
  // uniform_int_distribution maps them, so one seed can give other mutations with another standard
  // library.
  auto pick = [&](std::size_t n) { return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const int edits = 1 + static_cast<int>(pick(3));
  // One to three edits, each working on the result of the one before. The loop ends early once a
  // cut or a drop has left nothing, because the edits need at least one byte to point at.
  for (int e = 0; e < edits && !b.empty(); ++e) {
    switch (pick(6)) {
      // Flips one of the eight bits, so the byte is sure to change. The overwrite in the next case
      // may happen to write the value that was already there.
      case 0: b[pick(b.size())] ^= static_cast<char>(1u << pick(8)); break;
      case 1: b[pick(b.size())] = static_cast<char>(pick(256)); break;
      // The new length is at most one less than the old, so this always shortens the text, and it
      // may empty it.
      case 2: b.resize(pick(b.size())); break;
      case 3: {
        // The length is 1 to 64 but never runs past the end: with 100 bytes and `from` at 95, the
        // limit is 5. substr makes a copy first, so the span can be inserted anywhere, even inside
        // itself.
        const std::size_t from = pick(b.size()), len = 1 + pick(std::min<std::size_t>(64, b.size() - from));
        b.insert(pick(b.size()), b.substr(from, len));
        break;
      }
      case 4: {
        const std::size_t from = pick(b.size());
        // Drops 1 to 32 bytes, limited by the end of the text in the same way.
        b.erase(from, 1 + pick(std::min<std::size_t>(32, b.size() - from)));
        break;
      }
      default: {
        // Pieces that matter to a JSON reader: brackets and separators, a number too large for a
        // double, a byte that is never valid in UTF-8, and an escape for the zero character, here
        // as six characters of text.
        static const char* const tokens[] = {"{", "}", "[", "]", "\"", ",", ":", "-", "1e999", "null", "\xff", "\\u0000", "0.0"};
        b.insert(pick(b.size()), tokens[pick(std::size(tokens))]);
      }
    }
  }
  return b;
}

// The last entry is the BAKE pointer itself and not another literal with the same text, because
// the random test compares pointers to find the asset. The position in this list also sets the
// seed, so moving or inserting an entry changes the damage done to those after it.
const char* const FILES[] = {"levels.json", "store.json", "sounds.json", "tuning.json", BAKE};

}  // namespace

TEST(BadContent, HandMadeDamageLoadsOrIsRefusedNamingTheFile) {
  Loaders loaders;
  // Without the shipped tuning and models every level case would be judged against the wrong base,
  // so the test stops here.
  ASSERT_EQ(loaders.BaseProblem(), "");
  ScratchDir scratch;
  std::vector<BinaryCase> throughTheGame;
  // insert(...).second is true only the first time a name goes in, so just the first refused
  // variant of each file is sent to the game. The set isn't touched for variants that load, as the
  // || below stops before it.
  std::set<std::string> refusedFileSeen;
  std::string loaded;
  int n = 0;
  for (const Case& c : HandMade()) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    const std::string bytes = c.edit(Shipped(c.file));
    const std::string problem = loaders.Load(scratch / ("case" + std::to_string(n++)), c.file, bytes);
    if (!problem.empty()) ExpectOneMessageNaming(problem, c.file, c.what);
    // Every variant that loads must also play; of the refused ones, one per file is
    // enough to see the game stop with status 4 and the loader's message.
    if (problem.empty() || refusedFileSeen.insert(c.file).second)
      throughTheGame.push_back({c.file, c.what, bytes, problem.empty()});
    if (problem.empty()) loaded += std::string(loaded.empty() ? "" : "; ") + c.file + ": " + c.what;
  }
  // Puts the names of the variants that loaded into the test report, since the test passes either
  // way and a change in what the loaders accept would otherwise not show.
  RecordProperty("loaded", loaded);
  ThroughTheGame(scratch, throughTheGame);
}

// A later level's asset is read when that level is first needed: the run plays up to it,
// then ends with status 4 and the loader's message, the level never built.
TEST(BadContent, ALaterLevelsDamagedAssetEndsTheRunWhenItsLevelIsNeeded) {
  ScratchDir scratch;
  const std::string second = LevelAsset(1);
  const std::string shipped = ReadBytes(BUILT_BAKES + "/" + fs::path(second).filename().string());
  ASSERT_FALSE(shipped.empty()) << second;
  GameLaunch l;
  l.script = "frames 2\ntap start\nkey tab\nwait 5\ndump\ntap continue\nframes 30\ndump\n";
  l.dataDir = scratch / "data";
  l.contentDir = ContentWith(scratch / "content", {{second, shipped.substr(0, shipped.size() / 2)}});
  l.workDir = scratch / "run";
  const GameResult r = RunGame(l);
  EXPECT_FALSE(r.SanitizerReport()) << r.err;
  ASSERT_TRUE(r.ExitedWith(4)) << r.Describe();
  ASSERT_EQ(r.dumps.size(), 1u) << "the first level played to its end window; nothing ran past the continue";
  EXPECT_TRUE(r.dumps[0].at("end_window").is_object());
  ASSERT_FALSE(r.err.empty());
  ExpectOneMessageNaming(r.err.substr(0, r.err.size() - 1), second, "the second level's asset cut in half");
}

TEST(BadContent, SeededRandomDamageLoadsOrIsRefusedNamingTheFile) {
  Loaders loaders;
  ASSERT_EQ(loaders.BaseProblem(), "");
  ScratchDir scratch;
  constexpr int PER_FILE = 80;
  std::vector<BinaryCase> loadedSamples;
  int n = 0;
  for (const char* file : FILES) {
    const std::string shipped = Shipped(file);
    ASSERT_FALSE(shipped.empty()) << file;
    // Each file has its own generator, seeded with the base number plus its position, so
    // sounds.json uses the base plus 2. The number of variants of one file has no effect on the
    // others.
    std::mt19937 rng(20240611u + static_cast<unsigned>(n));
    int loaded = 0;
    for (int i = 0; i < PER_FILE; ++i) {
      // The generator runs on from one variant to the next, so variant 17 depends on all the draws
      // before it. To see it again, start from the file's seed and produce the earlier ones too.
      std::string bytes = Mutated(shipped, rng);
      // Half the damaged bake assets carry a fresh checksum, as a file damaged before it
      // was sealed would, so the checks behind the checksum see them too.
      if (file == BAKE && i % 2 == 1) bytes = Resealed(bytes);
      const std::string what =
          "mutation " + std::to_string(i) + " of seed " + std::to_string(20240611u + static_cast<unsigned>(n));
      SCOPED_TRACE(std::string(file) + ": " + what);
      const std::string problem = loaders.Load(
          scratch / (std::string(1, 'm').append(std::to_string(n)).append("-").append(std::to_string(i))), file, bytes);
      if (!problem.empty()) {
        ExpectOneMessageNaming(problem, file, what);
      } else if (++loaded <= 2 && bytes != shipped) {
        // At most two variants of each file go on to the game, so no more than ten in all. One
        // that came out equal to the shipped file still uses up a place but is not played, as it
        // would show nothing about damage.
        loadedSamples.push_back({file, what, bytes, true});
      }
    }
    ++n;
  }
  // A few of the variants that loaded, played through the game.
  ThroughTheGame(scratch, loadedSamples);
}
