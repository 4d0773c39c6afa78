// The model section of the content: every model source has its asset, every asset is
// checked, and the shipped models load.
#include <gtest/gtest.h>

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
// The folder name is fixed per test, so whatever an earlier run left there is wiped first. A
// failed ASSERT returns before the remove_all at the end of a test, and the next run then starts
// clean through this call. Two tests must not share a name, or one would delete the other's files.
fs::path FreshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("qb_models_" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
}  // namespace

TEST(ModelLoader, TheShippedModelsLoadFromTheBuildsBakeFolder) {
  GameContent content;
  ASSERT_EQ(ProblemOf(LoadModelContent(std::string(QB_SOURCE_DIR) + "/content", content)), std::nullopt);
  for (const char* name : {"ball", "chair", "mug"}) {
    auto it = content.models.find(name);
    // This has to be an ASSERT: the lines below dereference the iterator.
    ASSERT_NE(it, content.models.end()) << name;
    ASSERT_NE(it->second->_Wielded2, nullptr);
    EXPECT_GT(it->second->_Mesh->VertexCount(), 0);
  }
}

TEST(ModelLoader, AContentFolderCarriesItsOwnAssets) {
  fs::path d = FreshDir("own");
  fs::create_directories(d / "bake");
  // The file's stem becomes the model's key, so cube.bake is found as "cube". No models folder is
  // created here, and the load must still succeed: an asset does not need a source beside it.
  ASSERT_EQ(ProblemOf(WriteBakeAssetFile((d / "bake" / "cube.bake").string(), *test::BakeOf(MeshShapes::Cube24()))),
            std::nullopt);
  GameContent content;
  ASSERT_EQ(ProblemOf(LoadModelContent(d.string(), content)), std::nullopt);
  ASSERT_EQ(content.models.size(), 1u);
  EXPECT_EQ(content.models.begin()->first, "cube");
  fs::remove_all(d);
}

TEST(ModelLoader, AModelWithoutItsAssetStopsTheGame) {
  fs::path d = FreshDir("missing");
  fs::create_directories(d / "models");
  // One vertex is enough, because the load is expected to stop at the absent bake file. The
  // message has to name both the source and bake_models.
  std::ofstream(d / "models" / "teapot.obj") << "v 0 0 0\n";
  GameContent content;
  auto problem = ProblemOf(LoadModelContent(d.string(), content));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("teapot.obj"), std::string::npos) << *problem;
  EXPECT_NE(problem->find("bake_models"), std::string::npos) << *problem;
  fs::remove_all(d);
}

TEST(ModelLoader, ADamagedAssetIsRefusedByName) {
  fs::path d = FreshDir("damaged");
  fs::create_directories(d / "bake");
  std::vector<unsigned char> bytes = test::BytesOf(*test::BakeOf(MeshShapes::Cube24()));
  // Half of a valid encoding gives a file that exists and opens but ends too early, which is a
  // different failure from an absent asset.
  bytes.resize(bytes.size() / 2);
  std::ofstream(d / "bake" / "cube.bake", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  GameContent content;
  auto problem = ProblemOf(LoadModelContent(d.string(), content));
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("cube.bake"), std::string::npos) << *problem;
  EXPECT_TRUE(content.models.empty()) << "nothing half-loaded";
  fs::remove_all(d);
}
