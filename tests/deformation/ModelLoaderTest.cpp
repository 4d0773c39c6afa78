// The model section of the content: every model source has its asset, each asset is
// read once, when first asked for, and checked, and the shipped models load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DeformFixtures.h"
#include "deformation/BakeAssetFile.h"
#include "platform/mesh/MeshShapes.h"
#include "scene/GameContent.h"
#include "tests/scene/ContentProblem.h"

using namespace qb;
namespace fs = std::filesystem;

namespace {
// The process id keeps two test runs at the same time out of each other's folder, and remove_all
// clears anything left under the same name, so the caller starts from an empty folder. Each test
// that uses it deletes it in its last statement.
fs::path FreshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("qb_models_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
}  // namespace

TEST(ModelLoader, TheShippedModelsLoadFromTheBuildsBakeFolder) {
  GameContent content;
  ASSERT_EQ(ProblemOf(LoadModelContent(std::string(QB_SOURCE_DIR) + "/content", content)), std::nullopt);
  ASSERT_NE(content.models, nullptr);
  EXPECT_EQ(content.models->FilesRead(), 0) << "the section lists the assets; levels read them";
  for (const char* name : {"ball", "chair", "mug"}) {
    Result<ModelBakes::Asset> read = content.models->Read(name);
    ASSERT_TRUE(read) << read.Error();
    ASSERT_NE((*read)->_Wielded2, nullptr);
    // A shipped model has to bring real geometry, so a mesh that loads with no vertices fails here
    // too.
    EXPECT_GT((*read)->_Mesh->VertexCount(), 0);
  }
  // Every shipped asset, checked up front as the level tools check them.
  EXPECT_EQ(ProblemOf(ReadEveryModel(content)), std::nullopt);
  // Failure holds the message of a read that went wrong, so it has to stay empty after every asset
  // has been read.
  EXPECT_EQ(content.models->Failure(), std::nullopt);
}

TEST(ModelLoader, AContentFolderCarriesItsOwnAssets) {
  fs::path d = FreshDir("own");
  fs::create_directories(d / "bake");
  ASSERT_EQ(ProblemOf(WriteBakeAssetFile((d / "bake" / "cube.bake").string(), *test::BakeOf(MeshShapes::Cube24()))),
            std::nullopt);
  GameContent content;
  ASSERT_EQ(ProblemOf(LoadModelContent(d.string(), content)), std::nullopt);
  // The known name is the file name without its extension: cube.bake is asked for as "cube".
  EXPECT_EQ(content.models->KnownNames(), "cube");
  Result<ModelBakes::Asset> first = content.models->Read("cube");
  ASSERT_TRUE(first) << first.Error();
  Result<ModelBakes::Asset> again = content.models->Read("cube");
  ASSERT_TRUE(again);
  // The addresses are compared, not the contents, so an equal asset read a second time from disk
  // would fail.
  EXPECT_EQ(first->get(), again->get()) << "one asset, kept and shared";
  EXPECT_EQ(content.models->FilesRead(), 1);
  fs::remove_all(d);
}

TEST(ModelLoader, AModelWithoutItsAssetStopsTheGame) {
  fs::path d = FreshDir("missing");
  fs::create_directories(d / "models");
  // The source has no bake folder beside it, so the load itself must fail. The message has to name
  // both the source and bake_models, since it is all that the person who sees it has to go on.
  std::ofstream(d / "models" / "teapot.obj") << "v 0 0 0\n";
  GameContent content;
  auto problem = ProblemOf(LoadModelContent(d.string(), content));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("teapot.obj"), std::string::npos) << *problem;
  EXPECT_NE(problem->find("bake_models"), std::string::npos) << *problem;
  fs::remove_all(d);
}

TEST(ModelLoader, ADamagedAssetIsRefusedByNameWhenItIsRead) {
  fs::path d = FreshDir("damaged");
  fs::create_directories(d / "bake");
  std::vector<unsigned char> bytes = test::BytesOf(*test::BakeOf(MeshShapes::Cube24()));
  // Half the bytes keep the file present under its right name, so listing the folder succeeds and
  // only reading the contents can find the damage.
  bytes.resize(bytes.size() / 2);
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before the content is loaded.
  std::ofstream(d / "bake" / "cube.bake", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  GameContent content;
  ASSERT_EQ(ProblemOf(LoadModelContent(d.string(), content)), std::nullopt) << "found, not read yet";
  EXPECT_EQ(content.models->Failure(), std::nullopt);

  Result<ModelBakes::Asset> read = content.models->Read("cube");
  ASSERT_FALSE(read);
  EXPECT_NE(read.Error().find("cube.bake"), std::string::npos) << read.Error();
  EXPECT_EQ(content.models->Failure(), read.Error()) << "the game stops on it";
  // Asked again (a level asks each frame while it waits): the same answer, no second read.
  Result<ModelBakes::Asset> again = content.models->Read("cube");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.Error(), read.Error());
  // The failed read counts as one file read, and the second request was answered from the
  // remembered error without adding to it.
  EXPECT_EQ(content.models->FilesRead(), 1);

  // A second content object starts with no remembered failure, so the up-front check has to find
  // the damage by reading the file itself.
  GameContent upFront;
  ASSERT_EQ(ProblemOf(LoadModelContent(d.string(), upFront)), std::nullopt);
  auto problem = ProblemOf(ReadEveryModel(upFront));
  ASSERT_TRUE(problem) << "the tools' check finds it before any level is played";
  EXPECT_NE(problem->find("cube.bake"), std::string::npos) << *problem;
  fs::remove_all(d);
}
