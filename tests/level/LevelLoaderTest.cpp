// The level list and the level screen's tuning as read from the content folder: a good
// list becomes levels in play order; a bad one is refused with one message naming the
// file, the level and the problem.
#include <gtest/gtest.h>

#include "deformation/BakeAssetFile.h"
#include "deformation/DeformationControl.h"
#include "platform/core/Engine.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshRenderer.h"
#include "scene/GameContent.h"
#include "tests/scene/ContentProblem.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using qb::test::ScratchDir;
using qb::test::WriteBytes;

namespace {

// Content with the shipped models baked and loaded, as the game has them when it reads
// the level list.
GameContent WithModels() {
  GameContent c;
  // ProblemOf gives an empty optional on success and the message on failure, so in these tests a
  // false value means that the load went well.
  auto problem = ProblemOf(LoadModelContent(std::string(QB_SOURCE_DIR) + "/content", c));
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
  // void. The streamed message is evaluated only when the check fails, so an empty optional is not
  // dereferenced.
  EXPECT_FALSE(problem) << *problem;
  EXPECT_TRUE(c.models && c.models->Knows("chair")) << "the shipped chair model";
  return c;
}

// A shipped model's asset, read from the build's bake folder.
const DeformBakeSO& ShippedAsset(GameContent& shipped, const std::string& name) {
  Result<ModelBakes::Asset> read = shipped.models->Read(name);
  EXPECT_TRUE(read) << read.Error();
  // Only a reference leaves, while the local result that gave it ends here. Callers keep the
  // content it was read from alive for as long as they use the asset.
  return **read;
}

// Writes the text as the folder's level list and loads it into the given content. Models and
// tuning must already be set there, since the loader checks model names and word lengths against
// them.
std::optional<std::string> LoadLevels(const ScratchDir& dir, const std::string& json, GameContent& c) {
  WriteBytes(dir / "levels.json", json);
  return ProblemOf(LoadLevelContent(dir.Path(), c));
}

}  // namespace

TEST(LevelList, LoadsEveryLevelInOrderWithItsModel) {
  ScratchDir dir;
  GameContent c = WithModels();
  auto problem = LoadLevels(dir,
                            R"([{"word": "chair", "money": 70, "model": "chair", "color": "#FF0000"},
                                {"word": "Cactus", "model": "cactus",
                                 "tuning": {"deviance": {"min": 0.1, "max": 0.4}, "type": 0, "brushSize": 0.5,
                                            "falloff": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}])",
                            c);
  ASSERT_FALSE(problem) << *problem;
  ASSERT_EQ(c.levels.size(), 2u);
  // Words are stored in capitals however the list spells them: "chair" and "Cactus" become CHAIR
  // and CACTUS.
  EXPECT_EQ(c.levels[0].Word(), "CHAIR");
  EXPECT_EQ(c.levels[0].VictoryMoney(), 70);
  EXPECT_EQ(c.levels[1].Word(), "CACTUS");
  EXPECT_EQ(c.levels[1].VictoryMoney(), 50) << "the record's default reward";
  EXPECT_TRUE(c.levels[0].Model().Valid());
  Engine e;
  Node* chair = e.Instantiate(c.levels[0].Model());
  // The level object carries the model as its one child, placed on the wrapper's origin.
  ASSERT_EQ(chair->ChildCount(), 1);
  Node* model = chair->Child(0);
  ASSERT_NE(model->GetComponent<DeformationControl>(), nullptr) << "a baked model is deformable";
  EXPECT_EQ(model->GetComponent<MeshRenderer>()->material.color, Color::Rgb8(255, 0, 0));
  EXPECT_NE(model->LocalScale(), Vec3::One()) << "fitted to the level's object size";
  // This level carries a full tuning block, so building it also shows that such a block is
  // accepted.
  EXPECT_NE(e.Instantiate(c.levels[1].Model()), nullptr);
}

// What a level costs at the start: the list reads no asset; building a level reads its
// model's once, and every level and copy of that model shares what was read.
TEST(LevelList, EachLevelReadsItsModelWhenFirstBuiltAndSharesIt) {
  ScratchDir dir;
  GameContent c = WithModels();
  auto problem = LoadLevels(dir,
                            R"([{"word": "chair", "model": "chair"}, {"word": "mug", "model": "mug"},
                                {"word": "seat", "model": "chair", "color": "#00FF00"}])",
                            c);
  ASSERT_FALSE(problem) << *problem;
  // Loading the list only checks that the model names are known; no asset has been opened yet.
  EXPECT_EQ(c.models->FilesRead(), 0);
  Engine e;
  ASSERT_EQ(e.Instantiate(c.levels[1].Model())->ChildCount(), 1);
  EXPECT_EQ(c.models->FilesRead(), 1) << "only the mug";
  // Asking whether a level is ready reads its asset if that has not been done. This call brings
  // the count from 1 to 2, and the next one, for the same chair, adds nothing.
  EXPECT_TRUE(c.levels[0].ModelReady());
  EXPECT_TRUE(c.levels[2].ModelReady());
  EXPECT_EQ(c.models->FilesRead(), 2) << "the chair once, for both of its levels";
  // Builds a fresh copy of the level on each call and returns the address of its bake data, so
  // equal addresses mean shared data and not merely equal content.
  auto bakeOf = [&](const QuorbleDataObject& level) {
    return e.Instantiate(level.Model())->Child(0)->GetComponent<DeformationControl>()->_DeformBake.get();
  };
  const DeformBakeSO* chair = bakeOf(c.levels[0]);
  EXPECT_EQ(bakeOf(c.levels[0]), chair) << "a second copy of the level";
  EXPECT_EQ(bakeOf(c.levels[2]), chair) << "another level of the same model";
  EXPECT_EQ(c.models->FilesRead(), 2);
}

// A damaged asset of a later level: the list still loads (the start does not read it);
// the level is never built half, and the message that stops the game names the file.
TEST(LevelList, ALaterLevelsDamagedAssetStopsTheGameWhenTheLevelIsBuilt) {
  ScratchDir dir;
  GameContent shipped = WithModels();
  std::filesystem::create_directories(dir / "bake");
  // A good asset for the first level, so that only the second level's can fail.
  ASSERT_EQ(ProblemOf(WriteBakeAssetFile(dir / "bake/chair.bake", ShippedAsset(shipped, "chair"))), std::nullopt);
  WriteBytes(dir / "bake/mug.bake", "not a bake asset");
  WriteBytes(dir / "levels.json", R"([{"word": "chair", "model": "chair"}, {"word": "mug", "model": "mug"}])");
  GameContent c;
  // The content needs its folder as well as the loads below, because the assets are read later,
  // when a level asks for one.
  c.dir = dir.Path();
  // The order matters: the models come first because the list is checked against them, and the
  // first level's asset comes last because the list says which one it is.
  ASSERT_EQ(ProblemOf(LoadModelContent(dir.Path(), c)), std::nullopt);
  ASSERT_EQ(ProblemOf(LoadLevelContent(dir.Path(), c)), std::nullopt);
  ASSERT_EQ(ProblemOf(LoadFirstLevelModel(dir.Path(), c)), std::nullopt);
  EXPECT_EQ(c.models->Failure(), std::nullopt) << "nothing needed the mug yet";

  // This question triggers the first read of the mug's asset. The read fails, and the failure is
  // kept for the game to report.
  EXPECT_FALSE(c.levels[1].ModelReady());
  Engine e;
  // A failed model still gives a level object, but an empty one, so the caller gets a node and not
  // null.
  EXPECT_EQ(e.Instantiate(c.levels[1].Model())->ChildCount(), 0) << "no half-built level";
  ASSERT_TRUE(c.models->Failure());
  EXPECT_NE(c.models->Failure()->find(dir / "bake/mug.bake"), std::string::npos) << *c.models->Failure();
  // The chair and the mug. The failed read counts, and the mug was asked for twice above but read
  // once, so a failure is remembered and not tried again.
  EXPECT_EQ(c.models->FilesRead(), 2);
}

// The placed model's bounds in the level object's frame: where the player sees it.
void PlacedBounds(Node& level, const Mesh& mesh, Vec3& lo, Vec3& hi) {
  // Each vertex is put through the model's transform, so the bounds are those of the turned and
  // scaled shape. The first vertex sets both corners, so the caller need not initialise them; a
  // mesh with no vertices would leave them untouched.
  Node* model = level.Child(0);
  const auto& vertices = mesh.vertices;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3 p = model->TransformPoint(vertices[i]);
    lo = i == 0 ? p : Vec3::Min(lo, p);
    hi = i == 0 ? p : Vec3::Max(hi, p);
  }
}

// The same chair three times: as it comes, turned 90 degrees about the upright, and pitched by
// -90. Only the pose differs, so any difference in the bounds comes from it.
TEST(LevelList, APoseTurnsThePlacedModelAndKeepsItsSize) {
  ScratchDir dir;
  GameContent c = WithModels();
  auto problem = LoadLevels(dir,
                            R"([{"word": "chair", "model": "chair"},
                                {"word": "chair", "model": "chair", "pose": {"yaw": 90}},
                                {"word": "chair", "model": "chair", "pose": {"yaw": 0, "pitch": -90, "roll": 0}}])",
                            c);
  ASSERT_FALSE(problem) << *problem;
  Engine e;
  Vec3 lo[3], hi[3];
  for (int i = 0; i < 3; ++i)
    PlacedBounds(*e.Instantiate(c.levels[static_cast<std::size_t>(i)].Model()), *ShippedAsset(c, "chair")._Mesh, lo[i], hi[i]);
  // Extents along x, y and z. A box 2 wide, 4 high and 3 deep would give (2, 4, 3) plain, (3, 4,
  // 2) yawed and (2, 3, 4) pitched.
  const Vec3 plain = hi[0] - lo[0], yawed = hi[1] - lo[1], pitched = hi[2] - lo[2];
  // A quarter turn about the upright swaps width and depth; a quarter pitch swaps height
  // and depth; the largest extent stays the level's object size either way.
  EXPECT_NEAR(yawed.x, plain.z, 1e-3f);
  EXPECT_NEAR(yawed.z, plain.x, 1e-3f);
  EXPECT_NEAR(yawed.y, plain.y, 1e-3f);
  EXPECT_NEAR(pitched.y, plain.z, 1e-3f);
  EXPECT_NEAR(pitched.z, plain.y, 1e-3f);
  // The fit scales the largest extent to this size, and quarter turns only move that extent to
  // another axis, so all three poses must give the same number.
  const float size = c.levelTuning.world.modelSize;
  for (const Vec3& ext : {plain, yawed, pitched}) EXPECT_NEAR(std::max(ext.x, std::max(ext.y, ext.z)), size, 1e-3f);
  // The pitched chair lies on its back: what was its seat's front now faces up or down,
  // and its bounds are not those of the upright chair.
  EXPECT_GT(std::fabs(pitched.y - plain.y), 0.05f);
}

// Runs on the real content folder, so an edit there that breaks the list or the tuning fails here.
TEST(LevelList, TheShippedListLoadsWithTheShippedTuning) {
  GameContent c = WithModels();
  const std::string dir = std::string(QB_SOURCE_DIR) + "/content";
  // Tuning is loaded before the levels because the key and slot counts decide which word lengths
  // the level list may hold.
  auto tuning = ProblemOf(LoadTuningContent(dir, c));
  ASSERT_FALSE(tuning) << *tuning;
  auto problem = ProblemOf(LoadLevelContent(dir, c));
  ASSERT_FALSE(problem) << *problem;
  EXPECT_GE(c.levels.size(), 8u);
  EXPECT_EQ(c.levelTuning.keyCount, 12);
  EXPECT_EQ(c.levelTuning.slotCount, 10);
  EXPECT_FALSE(c.levelTuning.backdrops.empty());
  // With 12 keys and 10 slots the slots are the tighter limit, so 10 letters is the longest word
  // that fits.
  for (const auto& l : c.levels) EXPECT_LE(l.Word().size(), 10u) << l.Word();
}

struct BadList {
  const char* name;
  const char* json;
  // Matched as a substring, so "level 1" also accepts "level 1 (index 0)". Problems of the file as
  // a whole have no level and give the file name here.
  const char* where;    // the level's place in the message
  const char* problem;  // what the message says is wrong
};

class BadLevelList : public ::testing::TestWithParam<BadList> {};

// The message must hold three parts: the file, the place and the problem. They are searched for
// separately, so the wording between them may change without breaking the cases.
TEST_P(BadLevelList, IsRefusedWithOneMessageNamingFileLevelAndProblem) {
  ScratchDir dir;
  GameContent c = WithModels();
  // Set by hand because the word length case quotes both numbers: "wheelbarrow" has 11 letters,
  // which the 12 keys allow but the 10 slots do not.
  c.levelTuning.keyCount = 12;
  c.levelTuning.slotCount = 10;
  auto problem = LoadLevels(dir, GetParam().json, c);
  ASSERT_TRUE(problem) << GetParam().name;
  EXPECT_NE(problem->find(dir / "levels.json"), std::string::npos) << *problem;
  EXPECT_NE(problem->find(GetParam().where), std::string::npos) << *problem;
  EXPECT_NE(problem->find(GetParam().problem), std::string::npos) << *problem;
  // Several cases put a good level before the bad one, so this also shows that levels already read
  // are not left behind.
  EXPECT_TRUE(c.levels.empty()) << "nothing half-read is kept";
}

// Each case has one fault in an otherwise usable list. The two large numbers fail at different
// stages: 1e999 does not fit a double and is refused as JSON, while 1e300 parses but is too large
// for the float it is meant for. The last argument turns the case name into part of the test name,
// so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelList,
    ::testing::Values(
        BadList{"NotJson", "[{\"word\": \"chair\",", "levels.json", "not valid JSON"},
        BadList{"NumberPastADouble", "[{\"word\": \"chair\", \"money\": 1e999, \"model\": \"chair\"}]", "levels.json",
                "not valid JSON"},
        BadList{"NotAList", "{\"word\": \"chair\"}", "levels.json", "expected a list of levels"},
        BadList{"EmptyList", "[]", "levels.json", "at least one level"},
        BadList{"NotAnObject", "[{\"word\": \"chair\", \"model\": \"chair\"}, 5]", "level 2 (index 1)", "expected an object"},
        BadList{"MissingWord", "[{\"money\": 50, \"model\": \"chair\"}]", "level 1 (index 0)", "missing \"word\""},
        BadList{"EmptyWord", "[{\"word\": \"\", \"model\": \"chair\"}]", "level 1", "word: is empty"},
        BadList{"WordNotAString", "[{\"word\": 7, \"model\": \"chair\"}]", "level 1", "word: expected a string"},
        BadList{"WordWithSpace", "[{\"word\": \"tea pot\", \"model\": \"chair\"}]", "level 1",
                "word: \"tea pot\": letter ' ' is not in the alphabet"},
        BadList{"WordTooLong", "[{\"word\": \"chair\", \"model\": \"chair\"}, {\"word\": \"wheelbarrow\", \"model\": \"chair\"}]",
                "level 2 (index 1)", "has 11 letters, but the screen has 12 letter keys and 10 answer slots"},
        BadList{"MoneyNotANumber", "[{\"word\": \"chair\", \"money\": \"lots\", \"model\": \"chair\"}]", "level 1",
                "money: expected a whole number"},
        BadList{"NegativeMoney", "[{\"word\": \"chair\", \"money\": -5, \"model\": \"chair\"}]", "level 1",
                "money: expected a whole number"},
        BadList{"MissingModel", "[{\"word\": \"chair\"}]", "level 1", "missing \"model\""},
        BadList{"ModelNotAString", "[{\"word\": \"chair\", \"model\": 3}]", "level 1", "model: expected a model name"},
        BadList{"UnknownModel", "[{\"word\": \"chair\", \"model\": \"spaceship\"}]", "level 1", "unknown model \"spaceship\""},
        BadList{"TuningNotAnObject", "[{\"word\": \"chair\", \"model\": \"chair\", \"tuning\": 1}]", "level 1",
                "tuning: expected an object"},
        BadList{"BadDeformType", "[{\"word\": \"chair\", \"model\": \"chair\", \"tuning\": {\"type\": 2}}]", "level 1",
                "tuning.type: expected 0 (Normals) or 1 (LinearSphere)"},
        BadList{"BadDeviance", "[{\"word\": \"chair\", \"model\": \"chair\", \"tuning\": {\"deviance\": {\"min\": \"low\"}}}]",
                "level 1", "tuning.deviance.min: expected a number"},
        BadList{"DevianceBeyondAFloat",
                "[{\"word\": \"chair\", \"model\": \"chair\", \"tuning\": {\"deviance\": {\"max\": 1e300}}}]", "level 1",
                "tuning.deviance.max: expected a number"},
        BadList{"BadColour", "[{\"word\": \"chair\", \"model\": \"chair\", \"color\": \"blue\"}]", "level 1",
                "color: expected a colour"},
        BadList{"PoseNotAnObject", "[{\"word\": \"chair\", \"model\": \"chair\", \"pose\": 180}]", "level 1",
                "pose: expected an object such as {\"yaw\": 180"},
        BadList{"PoseAngleNotANumber", "[{\"word\": \"chair\", \"model\": \"chair\", \"pose\": {\"yaw\": \"back\"}}]", "level 1",
                "pose.yaw: expected a number of degrees from -360 to 360"},
        BadList{"PoseAnglePastATurn", "[{\"word\": \"chair\", \"model\": \"chair\", \"pose\": {\"pitch\": 450}}]", "level 1",
                "pose.pitch: expected a number of degrees from -360 to 360"},
        BadList{"PoseUnknownAxis", "[{\"word\": \"chair\", \"model\": \"chair\", \"pose\": {\"yew\": 180}}]", "level 1",
                "pose: unknown key 'yew'"},
        BadList{"BadFalloffKey", "[{\"word\": \"chair\", \"model\": \"chair\", \"tuning\": {\"falloff\": [{\"time\": 0}]}}]",
                "level 1", "tuning.falloff[0]: expected a key with at least \"time\" and \"value\""}),
    [](const ::testing::TestParamInfo<BadList>& info) { return std::string(info.param.name); });

// A content folder as the browser's first package has it: the first level's model, and
// the second named in bake/late.json, to be fetched after the start.
struct LateContent {
  ScratchDir dir;
  // Source of good assets: the chair is written in the constructor, and a test can write the mug
  // later to play its arrival.
  GameContent shipped = WithModels();
  GameContent c;
  LateContent() {
    std::filesystem::create_directories(dir / "bake");
    // EXPECT again, since a constructor cannot use a fatal assertion either.
    EXPECT_EQ(ProblemOf(WriteBakeAssetFile(dir / "bake/chair.bake", ShippedAsset(shipped, "chair"))), std::nullopt);
    // The mug is promised here, but no mug.bake is written, so the second level starts without its
    // model.
    WriteBytes(dir / "bake/late.json", R"(["mug"])");
    WriteBytes(dir / "levels.json",
               R"([{"word": "chair", "model": "chair"}, {"word": "mug", "model": "mug", "color": "#00FF00"}])");
    c.dir = dir.Path();
  }
  // Returns the first problem met. The late list is read along with the models, so it has to be in
  // place before this call; the first level's asset is left to LoadFirstLevelModel, which the
  // tests call themselves.
  std::optional<std::string> Load() {
    if (auto p = ProblemOf(LoadModelContent(dir.Path(), c))) return p;
    return ProblemOf(LoadLevelContent(dir.Path(), c));
  }
};

TEST(LateModel, ALevelWaitsForItsModelAndIsBuiltWhenItArrives) {
  LateContent late;
  auto problem = late.Load();
  ASSERT_FALSE(problem) << *problem;
  ASSERT_EQ(late.c.levels.size(), 2u);
  EXPECT_TRUE(late.c.levels[0].ModelReady());
  // The level controller holds its own copy of the list; the copy must follow too.
  QuorbleDataObject held = late.c.levels[1];
  // The copy is taken before the model arrives and is never refreshed, so it can only turn ready
  // if it shares the model's state with the list it came from.
  EXPECT_FALSE(held.ModelReady());
  Engine e;
  EXPECT_EQ(e.Instantiate(held.Model())->ChildCount(), 0) << "nothing to crumple yet";

  // The file has to be in the folder before the arrival is announced, because the arrival reads it
  // from there.
  ASSERT_EQ(ProblemOf(WriteBakeAssetFile(late.dir / "bake/mug.bake", ShippedAsset(late.shipped, "mug"))), std::nullopt);
  problem = ProblemOf(ArriveLateModel(late.c, "mug"));
  ASSERT_FALSE(problem) << *problem;
  EXPECT_TRUE(held.ModelReady());
  Node* level = e.Instantiate(held.Model());
  ASSERT_EQ(level->ChildCount(), 1) << "the model under the level object, as a model there from the start";
  Node* mug = level->Child(0);
  ASSERT_NE(mug->GetComponent<DeformationControl>(), nullptr);
  // The colour comes from the level's record, so a model that arrives late must still be built
  // with that level's settings.
  EXPECT_EQ(mug->GetComponent<MeshRenderer>()->material.color, Color::Rgb8(0, 255, 0)) << "the level's own colour";
  EXPECT_NE(mug->LocalScale(), Vec3::One()) << "fitted like a model that was there from the start";
}

// Three ways an arrival can fail: the file is unreadable, the file is absent, or the name was
// never promised in late.json. Each case starts from fresh content, so one failure cannot affect
// the next.
TEST(LateModel, WhatCannotArriveIsRefusedByName) {
  struct Case {
    const char* name;
    const char* asset;  // bytes written as mug.bake, or null for none
    const char* arrive;
    const char* expected;
  };
  const Case cases[] = {
      {"a damaged asset", "not a bake asset", "mug", "mug.bake"},
      {"no file", nullptr, "mug", "mug.bake"},
      {"a model not in the list", nullptr, "teapot", "\"teapot\" is not a model that comes later"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LateContent late;
    // Loading succeeds in all three cases, because a promised model may be missing at this point.
    ASSERT_FALSE(late.Load());
    if (k.asset) WriteBytes(late.dir / "bake/mug.bake", k.asset);
    auto problem = ProblemOf(ArriveLateModel(late.c, k.arrive));
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(k.expected), std::string::npos) << *problem;
    // A refused arrival leaves the level waiting and does not mark it ready with nothing to show.
    EXPECT_FALSE(late.c.levels[1].ModelReady());
  }
}

TEST(LateModel, TheFirstLevelMustBeReadableAtTheStart) {
  struct Case {
    const char* name;
    const char* late;       // bake/late.json
    const char* chairBake;  // bytes written as chair.bake, or null to keep the good one
    const char* expected;
  };
  const Case cases[] = {
      {"its asset damaged", R"(["mug"])", "not a bake asset", "chair.bake"},
      {"its model to come later", R"(["mug", "cup"])", nullptr, "the first level's model \"cup\" is named in bake/late.json"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    LateContent late;
    // Replaces the fixture's own late list, which is possible because nothing is read until Load.
    WriteBytes(late.dir / "bake/late.json", k.late);
    if (k.chairBake) WriteBytes(late.dir / "bake/chair.bake", k.chairBake);
    // Only the second case names a cup. Its level list then puts the cup first, so that the first
    // level depends on a model that is still to come.
    if (std::string(k.late).find("cup") != std::string::npos)
      WriteBytes(late.dir / "levels.json", R"([{"word": "cup", "model": "cup"}, {"word": "chair", "model": "chair"}])");
    // The list loads even with a damaged chair.bake, since it opens no asset. The fault comes out
    // in the next call, which reads the first level's model.
    ASSERT_FALSE(late.Load());
    auto problem = ProblemOf(LoadFirstLevelModel(late.dir.Path(), late.c));
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(k.expected), std::string::npos) << *problem;
  }
  // The unchanged fixture as a counterpart: the mug is still missing, and that does not stop the
  // start.
  LateContent good;
  ASSERT_FALSE(good.Load());
  EXPECT_EQ(ProblemOf(LoadFirstLevelModel(good.dir.Path(), good.c)), std::nullopt);
  EXPECT_EQ(good.c.models->FilesRead(), 1) << "the first level's asset, and only that";
}

TEST(LateModel, ABadListStopsTheStartNamingTheEntry) {
  struct Case {
    const char* list;
    const char* expected;
  };
  // Entries are counted from 1 in the message. The third case keeps a name from reaching outside
  // the bake folder, and the fourth refuses a model whose asset is already there.
  const Case cases[] = {
      {R"({"mug": 1})", "late.json: expected a list of model names"},
      {R"(["mug", 3])", "late.json: entry 2: expected a model name"},
      {R"(["../mug"])", "late.json: entry 1: \"../mug\" is not a model name"},
      {R"(["chair"])", "late.json: entry 1: \"chair\" is already in the first package"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.list);
    LateContent late;
    WriteBytes(late.dir / "bake/late.json", k.list);
    auto problem = late.Load();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(k.expected), std::string::npos) << *problem;
  }
  // A level naming a model that is neither shipped nor coming is refused as before.
  LateContent late;
  // With an empty late list the mug is neither in the folder nor promised, so the fixture's second
  // level now names an unknown model.
  WriteBytes(late.dir / "bake/late.json", "[]");
  auto problem = late.Load();
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("level 2 (index 1): model: unknown model \"mug\""), std::string::npos) << *problem;
}

TEST(LevelList, AWordMayUseEveryKeyWhenSlotsAllowIt) {
  ScratchDir dir;
  GameContent c = WithModels();
  // Fewer keys than slots, so here the keys are the limit: "chair" uses all 5 and passes, while
  // "chairs" needs 6 and is refused although 10 slots would hold it.
  c.levelTuning.keyCount = 5;
  c.levelTuning.slotCount = 10;
  EXPECT_FALSE(LoadLevels(dir, R"([{"word": "chair", "model": "chair"}])", c));
  auto problem = LoadLevels(dir, R"([{"word": "chairs", "model": "chair"}])", c);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("5 letter keys"), std::string::npos) << *problem;
}

TEST(LevelList, AMissingFileIsNamed) {
  ScratchDir dir;
  // No models are loaded: the unreadable file is reported before any model name would need
  // checking.
  GameContent c;
  auto problem = ProblemOf(LoadLevelContent(dir.Path(), c));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find(dir / "levels.json"), std::string::npos);
  EXPECT_NE(problem->find("cannot be read"), std::string::npos);
}

struct BadTuning {
  const char* name;
  const char* json;
  // Begins with the dotted path of the faulty key, such as level.keyCount, so the message leads
  // straight to the entry. Some cases give the path alone and leave the wording open.
  const char* problem;
};

class BadLevelTuning : public ::testing::TestWithParam<BadTuning> {};

TEST_P(BadLevelTuning, IsRefusedWithItsKeyPath) {
  ScratchDir dir;
  WriteBytes(dir / "tuning.json", GetParam().json);
  GameContent c;
  // A default content is enough here, as the tuning is read without models or levels.
  auto problem = ProblemOf(LoadTuningContent(dir.Path(), c));
  ASSERT_TRUE(problem) << GetParam().name;
  EXPECT_NE(problem->find("tuning.json"), std::string::npos) << *problem;
  EXPECT_NE(problem->find(GetParam().problem), std::string::npos) << *problem;
}

// The cases cover wrong types and values of the right type that are out of range: zero keys, a
// fractional slot count, an empty backdrop list, and a key size with one side of zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelTuning,
    ::testing::Values(BadTuning{"KeyCountText", R"({"level": {"keyCount": "twelve"}})",
                                "level.keyCount: expected a whole number"},
                      BadTuning{"NoKeys", R"({"level": {"keyCount": 0}})", "level.keyCount: expected a whole number from 1"},
                      BadTuning{"SlotsFraction", R"({"level": {"slotCount": 9.5}})", "level.slotCount"},
                      BadTuning{"NoBackdrops", R"({"level": {"backdrops": []}})", "level.backdrops: expected a non-empty list"},
                      BadTuning{"BadColour", R"({"level": {"colors": {"key": "red"}}})", "level.colors.key: expected a colour"},
                      BadTuning{"BadKeySize", R"({"level": {"layout": {"keySize": [0, 150]}}})", "level.layout.keySize"}),
    [](const ::testing::TestParamInfo<BadTuning>& info) { return std::string(info.param.name); });

TEST(LevelTuningSection, MissingValuesKeepTheDefaults) {
  ScratchDir dir;
  // Only two values are given, one of them inside a nested object, so the checks below also show
  // that a partly filled section does not reset the rest.
  WriteBytes(dir / "tuning.json", R"({"level": {"keyCount": 8, "colors": {"key": "#10203040"}}})");
  GameContent c;
  auto problem = ProblemOf(LoadTuningContent(dir.Path(), c));
  ASSERT_FALSE(problem) << *problem;
  EXPECT_EQ(c.levelTuning.keyCount, 8);
  EXPECT_EQ(c.levelTuning.slotCount, 10);
  // Eight hex digits are red, green, blue and alpha, so the final 40 is the opacity, 0x40 of 0xFF.
  EXPECT_EQ(c.levelTuning.colors.key, Color::Rgb8(0x10, 0x20, 0x30, 0x40));
  // The default turn in degrees per fixed step, which is what gives the pivot its 25 degrees a
  // second.
  EXPECT_FLOAT_EQ(c.levelTuning.pointSpeedRotation, 0.5f);
  EXPECT_EQ(c.levelTuning.backdrops.size(), 1u) << "one default backdrop";
}
