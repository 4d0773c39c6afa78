// The bake asset file: round trip, and refusal of every damaged or inconsistent file
// with a message instead of a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DeformFixtures.h"
#include "deformation/BakeAssetFile.h"
#include "deformation/CheckBakeData.h"
#include "platform/mesh/MeshShapes.h"

using namespace qb;
using namespace qb::test;

namespace {

std::shared_ptr<DeformBakeSO> SphereAsset() {
  Mesh m = MeshShapes::UvSphere(4, 6);
  m.colors.assign(m.vertices.size(), Color(0.1f, 0.2f, 0.3f, 0.4f));
  auto so = BakeOf(m);
  for (std::size_t g = 0; g < so->_VertexWieldRaw.size(); ++g)
    for (int v : so->_VertexWieldRaw[g]._Data) so->_VertexMask[static_cast<std::size_t>(v)] = static_cast<float>(g % 5) * 0.25f;
  return so;
}

std::string TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("qb_bake_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace

TEST(BakeAssetFile, RoundTripKeepsEveryField) {
  auto so = SphereAsset();
  std::vector<unsigned char> bytes = EncodeBakeAsset(*so);
  BakeAssetRead r = DecodeBakeAsset(bytes.data(), bytes.size(), "sphere.bake");
  ASSERT_TRUE(r.asset) << r.error;
  const Mesh& a = *so->_Mesh;
  const Mesh& b = *r.asset->_Mesh;
  EXPECT_TRUE(SameBits(a.vertices, b.vertices));
  EXPECT_TRUE(SameBits(a.normals, b.normals));
  EXPECT_EQ(a.uv, b.uv);
  EXPECT_EQ(a.colors, b.colors);
  EXPECT_EQ(a.triangles, b.triangles);
  EXPECT_EQ(a.GetBounds().extents, b.GetBounds().extents);
  EXPECT_EQ(so->_VertexMask, r.asset->_VertexMask);
  ASSERT_EQ(so->_VertexWieldRaw.size(), r.asset->_VertexWieldRaw.size());
  for (std::size_t g = 0; g < so->_VertexWieldRaw.size(); ++g)
    EXPECT_EQ(so->_VertexWieldRaw[g]._Data, r.asset->_VertexWieldRaw[g]._Data);
  ASSERT_NE(r.asset->_Wielded2, nullptr) << "loading unpacks the groups";
}

TEST(BakeAssetFile, EveryTruncatedLengthIsRefusedWithAMessage) {
  std::vector<unsigned char> bytes = EncodeBakeAsset(*SphereAsset());
  for (std::size_t len = 0; len < bytes.size(); ++len) {
    BakeAssetRead r = DecodeBakeAsset(bytes.data(), len, "cut.bake");
    ASSERT_FALSE(r.asset) << "length " << len;
    ASSERT_EQ(r.error.rfind("cut.bake: ", 0), 0u) << r.error;
  }
  std::vector<unsigned char> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(DecodeBakeAsset(longer.data(), longer.size(), "long.bake").asset);
}

TEST(BakeAssetFile, FlippedBytesAreRefused) {
  std::vector<unsigned char> bytes = EncodeBakeAsset(*SphereAsset());
  // Every byte of the header, then a stride through the payload and the checksum.
  for (std::size_t i = 0; i < bytes.size(); i += (i < 64 ? 1 : 7)) {
    for (unsigned char mask : {0x01, 0x80, 0xFF}) {
      std::vector<unsigned char> bad = bytes;
      bad[i] ^= mask;
      BakeAssetRead r = DecodeBakeAsset(bad.data(), bad.size(), "flip.bake");
      ASSERT_FALSE(r.asset) << "byte " << i << " mask " << int(mask);
      ASSERT_FALSE(r.error.empty());
    }
  }
}

TEST(BakeAssetFile, ConsistentChecksumButWrongContentIsRefused) {
  struct Case {
    const char* name;
    void (*spoil)(DeformBakeSO&);
    const char* says;
  } cases[] = {
      {"index out of range", [](DeformBakeSO& s) { const_cast<Mesh&>(*s._Mesh).triangles[4] = 999; }, "names vertex 999"},
      {"no triangles", [](DeformBakeSO& s) { const_cast<Mesh&>(*s._Mesh).triangles.clear(); }, "no triangles"},
      {"groups swapped", [](DeformBakeSO& s) { std::swap(s._VertexWieldRaw[0], s._VertexWieldRaw[1]); }, "out of order"},
      {"two groups, one position",
       [](DeformBakeSO& s) {
         IntArray& g = s._VertexWieldRaw[0];
         s._VertexWieldRaw.insert(s._VertexWieldRaw.begin() + 1, IntArray({g._Data.back()}));
         g._Data.pop_back();
       },
       "should be one group"},
      {"mask differs in a group", [](DeformBakeSO& s) { s._VertexMask[s._VertexWieldRaw[0]._Data[1]] = 0.5f; }, "different mask"},
      {"mask above one", [](DeformBakeSO& s) { s._VertexMask[3] = 1.5f; }, "not in [0, 1]"},
      {"unreachable vertex",
       [](DeformBakeSO& s) {
         Mesh& m = const_cast<Mesh&>(*s._Mesh);
         m.vertices.push_back({9, 9, 9});
         m.normals.push_back({0, 1, 0});
         m.uv.push_back({0, 0});
         m.colors.push_back({});
         s._VertexMask.push_back(0.0f);
         s._VertexWieldRaw.push_back(IntArray({m.VertexCount() - 1}));
       },
       "could never reach it"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto so = SphereAsset();
    so->_Mesh = std::make_shared<Mesh>(*so->_Mesh);
    c.spoil(*so);
    std::vector<unsigned char> bytes = EncodeBakeAsset(*so);
    BakeAssetRead r = DecodeBakeAsset(bytes.data(), bytes.size(), "spoilt.bake");
    EXPECT_FALSE(r.asset);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

TEST(BakeAssetFile, WriteIsAtomicAndReadNamesTheFile) {
  std::string dir = TempDir();
  std::string path = dir + "/ball.bake";
  auto so = SphereAsset();
  ASSERT_EQ(WriteBakeAssetFile(path, *so), "");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  BakeAssetRead r = ReadBakeAssetFile(path);
  ASSERT_TRUE(r.asset) << r.error;
  // A write that cannot happen leaves the old file as it was.
  auto before = std::filesystem::file_size(path);
  EXPECT_NE(WriteBakeAssetFile(dir + "/missing-folder/ball.bake", *so), "");
  EXPECT_EQ(std::filesystem::file_size(path), before);
  BakeAssetRead missing = ReadBakeAssetFile(dir + "/nothing.bake");
  EXPECT_FALSE(missing.asset);
  EXPECT_NE(missing.error.find("nothing.bake"), std::string::npos);
  std::ofstream(dir + "/text.bake") << "hello";
  EXPECT_NE(ReadBakeAssetFile(dir + "/text.bake").error.find("too short"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(CheckBakeData, MeshProblemsAreNamed) {
  struct Case {
    const char* name;
    void (*spoil)(Mesh&);
    const char* says;
  } cases[] = {
      {"no vertices", [](Mesh& m) { m.vertices.clear(); }, "no vertices"},
      {"not finite", [](Mesh& m) { m.vertices[2].y = NAN; }, "vertex 2"},
      {"partial triangle", [](Mesh& m) { m.triangles.push_back(0); }, "multiple of 3"},
      {"negative index", [](Mesh& m) { m.triangles[0] = -1; }, "triangle 0"},
      {"normals short", [](Mesh& m) { m.normals.pop_back(); }, "normals"},
  };
  for (auto& c : cases) {
    Mesh m = MeshShapes::Cube24();
    c.spoil(m);
    std::string problem = CheckBakeMesh(m);
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
  }
  EXPECT_EQ(CheckBakeMesh(MeshShapes::Cube24()), "");
}
