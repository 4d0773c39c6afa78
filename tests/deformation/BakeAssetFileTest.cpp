// The bake asset file: round trip, and refusal of every damaged or inconsistent file
// with a message instead of a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DeformFixtures.h"
#include "deformation/BakeAssetFile.h"
#include "deformation/CheckBakeData.h"
#include "deformation/Crc32.h"
#include "platform/mesh/MeshShapes.h"

using namespace qb;
using namespace qb::test;

namespace {

std::shared_ptr<DeformBakeSO> SphereAsset() {
  Mesh m = MeshShapes::UvSphere(4, 6);
  m.colors.assign(m.vertices.size(), Color(0.1f, 0.2f, 0.3f, 0.4f));
  Result<void> prepared = PrepareBakeMesh(m);
  EXPECT_TRUE(prepared) << prepared.Error();
  auto so = BakeOf(m);
  for (std::size_t g = 0; g < so->_VertexWieldRaw.size(); ++g)
    for (int v : so->_VertexWieldRaw[g]._Data) so->_VertexMask[static_cast<std::size_t>(v)] = static_cast<float>(g % 5) * 0.25f;
  return so;
}

// The same asset with every triangle started at its next corner: the positions are
// still the format's, but the triangles no longer start where the triangle codec
// starts them, so the file has to carry each one's turn.
std::shared_ptr<DeformBakeSO> TurnedSphereAsset() {
  auto so = SphereAsset();
  auto mesh = std::make_shared<Mesh>(*so->_Mesh);
  for (std::size_t t = 0; t < mesh->triangles.size(); t += 3)
    std::rotate(mesh->triangles.begin() + static_cast<long>(t), mesh->triangles.begin() + static_cast<long>(t) + 1,
                mesh->triangles.begin() + static_cast<long>(t) + 3);
  so->_Mesh = mesh;
  return so;
}

std::uint32_t U32At(const std::vector<unsigned char>& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(k)]) << (8 * k);
  return v;
}

std::string TempDir() {
  auto dir =
      std::filesystem::temp_directory_path() /
      ("qb_bake_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace

// A prepared mesh is what a read gives back, so the file keeps it bit for bit.
TEST(BakeAssetFile, RoundTripKeepsEveryField) {
  auto so = SphereAsset();
  std::vector<unsigned char> bytes = BytesOf(*so);
  BakeAssetRead r = DecodeBakeAsset(bytes.data(), bytes.size(), "sphere.bake");
  ASSERT_TRUE(r.Ok()) << r.Error();
  const Mesh& a = *so->_Mesh;
  const Mesh& b = *r.Value()->_Mesh;
  EXPECT_TRUE(SameBits(a.vertices, b.vertices));
  EXPECT_TRUE(SameBits(a.normals, b.normals));
  EXPECT_EQ(a.uv, b.uv);
  EXPECT_EQ(a.colors, b.colors);
  EXPECT_EQ(a.triangles, b.triangles);
  EXPECT_EQ(a.GetBounds().extents, b.GetBounds().extents);
  EXPECT_EQ(a.GetBounds().center, b.GetBounds().center);
  EXPECT_EQ(so->_VertexMask, r.Value()->_VertexMask);
  ASSERT_EQ(so->_VertexWieldRaw.size(), r.Value()->_VertexWieldRaw.size());
  for (std::size_t g = 0; g < so->_VertexWieldRaw.size(); ++g)
    EXPECT_EQ(so->_VertexWieldRaw[g]._Data, r.Value()->_VertexWieldRaw[g]._Data);
  ASSERT_NE(r.Value()->_Wielded2, nullptr) << "loading unpacks the groups";
  // Preparing started each triangle where the codec does: no turns in the file.
  EXPECT_EQ(U32At(bytes, 12) & (1u << 4), 0u);
  EXPECT_EQ(U32At(bytes, 56 + 4 * 5), 0u);
}

// Positions and normals are stored as what is left over a prediction from the
// triangles, colours once per welded group where the members share theirs: whatever the
// shape, the read gives back every bit. Pieces that share no edge, a lone triangle and
// a group whose members differ in colour take the paths an even surface does not.
TEST(BakeAssetFile, PredictedStreamsComeBackExactly) {
  auto lumpy = [] {
    Mesh m = MeshShapes::UvSphere(16, 24, 2.0f);
    for (Vec3& p : m.vertices) p = p * (1.0f + 0.2f * std::sin(3.0f * p.x + 5.0f * p.y));
    m.RecalculateNormals();
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
      m.colors.push_back(Color(0.5f + 0.5f * std::sin(m.vertices[i].x), 0.25f, 0.5f + 0.1f * m.vertices[i].z, 1.0f));
    return m;
  };
  auto apart = [] {
    // Two cubes far apart and a triangle on its own; each of a cube's 24 vertices has
    // its own colour, so the three at a corner differ.
    Mesh m = MeshShapes::Cube24({-3.0f, 0.0f, 0.0f}, 0.5f);
    Mesh b = MeshShapes::Cube24({4.0f, 1.0f, -2.0f}, 0.25f);
    const int base = m.VertexCount();
    m.vertices.insert(m.vertices.end(), b.vertices.begin(), b.vertices.end());
    m.normals.insert(m.normals.end(), b.normals.begin(), b.normals.end());
    for (int t : b.triangles) m.triangles.push_back(t + base);
    const int lone = m.VertexCount();
    m.vertices.insert(m.vertices.end(), {{0, 5, 0}, {1, 5, 0}, {0, 6, 1}});
    m.normals.insert(m.normals.end(), 3, Vec3{0, 0, -1});
    m.triangles.insert(m.triangles.end(), {lone, lone + 1, lone + 2});
    for (std::size_t i = 0; i < m.vertices.size(); ++i)
      m.colors.push_back(Color(static_cast<float>(i % 7) / 7.0f, static_cast<float>(i % 3) / 3.0f, 0.5f, 1.0f));
    return m;
  };
  struct Case {
    const char* name;
    Mesh mesh;
    bool colorsPerGroup;
  } cases[] = {{"a lumpy sphere, a colour per position", lumpy(), true}, {"pieces apart, a colour per vertex", apart(), false}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<void> prepared = PrepareBakeMesh(c.mesh);
    ASSERT_TRUE(prepared) << prepared.Error();
    auto so = BakeOf(c.mesh);
    std::vector<unsigned char> bytes = BytesOf(*so);
    BakeAssetRead r = DecodeBakeAsset(bytes.data(), bytes.size(), "predicted.bake");
    ASSERT_TRUE(r.Ok()) << r.Error();
    EXPECT_TRUE(SameBakeContent(**r, *so));
    EXPECT_EQ((U32At(bytes, 12) & (1u << 5)) != 0, c.colorsPerGroup);
  }
}

// Triangles that start elsewhere than the codec starts them come back as they were,
// through the turns.
TEST(BakeAssetFile, TurnedTrianglesComeBackTurned) {
  auto so = TurnedSphereAsset();
  std::vector<unsigned char> bytes = BytesOf(*so);
  BakeAssetRead r = DecodeBakeAsset(bytes.data(), bytes.size(), "turned.bake");
  ASSERT_TRUE(r.Ok()) << r.Error();
  EXPECT_EQ(r.Value()->_Mesh->triangles, so->_Mesh->triangles);
  EXPECT_NE(U32At(bytes, 12) & (1u << 4), 0u);
  EXPECT_EQ(U32At(bytes, 56 + 4 * 5), (so->_Mesh->triangles.size() / 3 + 3) / 4);
}

TEST(BakeAssetFile, EveryTruncatedLengthIsRefusedWithAMessage) {
  std::vector<unsigned char> bytes = BytesOf(*SphereAsset());
  for (std::size_t len = 0; len < bytes.size(); ++len) {
    BakeAssetRead r = DecodeBakeAsset(bytes.data(), len, "cut.bake");
    ASSERT_FALSE(r.Ok()) << "length " << len;
    ASSERT_EQ(r.Error().rfind("cut.bake: ", 0), 0u) << r.Error();
  }
  std::vector<unsigned char> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(DecodeBakeAsset(longer.data(), longer.size(), "long.bake").Ok());
}

TEST(BakeAssetFile, FlippedBytesAreRefused) {
  std::vector<unsigned char> bytes = BytesOf(*SphereAsset());
  // Every byte of the header, then a stride through the payload and the checksum.
  for (std::size_t i = 0; i < bytes.size(); i += (i < 64 ? 1 : 7)) {
    for (unsigned char mask : {0x01, 0x80, 0xFF}) {
      std::vector<unsigned char> bad = bytes;
      bad[i] ^= mask;
      BakeAssetRead r = DecodeBakeAsset(bad.data(), bad.size(), "flip.bake");
      ASSERT_FALSE(r.Ok()) << "byte " << i << " mask " << int(mask);
      ASSERT_FALSE(r.Error().empty());
    }
  }
}

// Damage behind a valid checksum, in the header and in the sections stored as plain
// bits: each is named, the header's before anything is decoded or allocated.
TEST(BakeAssetFile, HeaderDamageIsNamedBeforeDecoding) {
  // With turns, so that every section is there to damage.
  const std::vector<unsigned char> good = BytesOf(*TurnedSphereAsset());
  auto put = [](std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(v >> (8 * k));
  };
  auto get = [](const std::vector<unsigned char>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(k)]) << (8 * k);
    return v;
  };
  // Where section k starts: the nine lengths follow the grids, the sections the lengths.
  auto sectionAt = [&](const std::vector<unsigned char>& b, int k) {
    std::size_t at = 92;
    for (int j = 0; j < k; ++j) at += get(b, 56 + 4 * static_cast<std::size_t>(j));
    return at;
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> spoil;
    const char* says;
  } cases[] = {
      {"an asset of the uncompressed version 1", [&](auto& b) { put(b, 8, 1); },
       "version 1, but this game reads version 6; bake the model again"},
      {"an asset of version 2, a position per vertex", [&](auto& b) { put(b, 8, 2); },
       "version 2, but this game reads version 6"},
      {"an asset of version 3, 16-bit positions and turns always", [&](auto& b) { put(b, 8, 3); },
       "version 3, but this game reads version 6"},
      {"an asset of version 4, positions and normals stored as they are", [&](auto& b) { put(b, 8, 4); },
       "version 4, but this game reads version 6"},
      {"an asset of version 5, normals predicted by another rounding", [&](auto& b) { put(b, 8, 5); },
       "version 5, but this game reads version 6"},
      {"a later version", [&](auto& b) { put(b, 8, 7); }, "version 7"},
      {"turns bytes without the turns flag", [&](auto& b) { put(b, 12, get(b, 12) & ~(1u << 4)); }, "flags say there are none"},
      {"colours per group without colours", [&](auto& b) { put(b, 12, (get(b, 12) & ~(1u << 2)) | (1u << 5)); },
       "colours per welded group, but no colours"},
      {"more vertices than the positions could hold", [&](auto& b) { put(b, 16, get(b, 16) + 100000); }, "too few for"},
      {"more triangles than their stream could hold", [&](auto& b) { put(b, 20, get(b, 20) + 3000); }, "too few for"},
      {"normals bytes without the normals flag", [&](auto& b) { put(b, 12, get(b, 12) & ~1u); }, "flags say there are none"},
      {"a grid step of 2^200", [&](auto& b) { put(b, 28, 200); }, "position grid"},
      {"a stream that does not decode",
       [&](auto& b) {
         put(b, 56, get(b, 56) - 2);
         put(b, 60, get(b, 60) + 2);
       },
       "codec error"},
      {"a triangle turned to a fourth corner", [&](auto& b) { b[sectionAt(b, 5)] |= 3; }, "turn 3"},
      {"the first vertex joining a group before any started", [&](auto& b) { b[sectionAt(b, 6)] &= 0xFE; }, "welded group"},
      {"turns a byte short",
       [&](auto& b) {
         put(b, 76, get(b, 76) - 1);
         put(b, 80, get(b, 80) + 1);
       },
       "triangle turns take"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> bad = good;
    c.spoil(bad);
    put(bad, bad.size() - 4, Crc32(bad.data(), bad.size() - 4));
    BakeAssetRead r = DecodeBakeAsset(bad.data(), bad.size(), "hdr.bake");
    ASSERT_FALSE(r.Ok()) << c.name;
    EXPECT_EQ(r.Error().rfind("hdr.bake: ", 0), 0u) << c.name << ": " << r.Error();
    EXPECT_NE(r.Error().find(c.says), std::string::npos) << c.name << ": " << r.Error();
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
    std::vector<unsigned char> bytes = BytesOf(*so);
    BakeAssetRead r = DecodeBakeAsset(bytes.data(), bytes.size(), "spoilt.bake");
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.Error().find(c.says), std::string::npos) << r.Error();
  }
}

TEST(BakeAssetFile, WriteIsAtomicAndReadNamesTheFile) {
  std::string dir = TempDir();
  std::string path = dir + "/ball.bake";
  auto so = SphereAsset();
  Result<void> written = WriteBakeAssetFile(path, *so);
  ASSERT_TRUE(written) << written.Error();
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  BakeAssetRead r = ReadBakeAssetFile(path);
  ASSERT_TRUE(r.Ok()) << r.Error();
  // A write that cannot happen leaves the old file as it was.
  auto before = std::filesystem::file_size(path);
  EXPECT_FALSE(WriteBakeAssetFile(dir + "/missing-folder/ball.bake", *so));
  EXPECT_EQ(std::filesystem::file_size(path), before);
  BakeAssetRead missing = ReadBakeAssetFile(dir + "/nothing.bake");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.Error().find("nothing.bake"), std::string::npos);
  std::ofstream(dir + "/text.bake") << "hello";
  EXPECT_NE(ReadBakeAssetFile(dir + "/text.bake").Error().find("too short"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// What preparing costs a model: positions within a step or two of where they were (the
// grid's step is at most 2/4095 of the model's extent; a position may move off a point
// another one holds), normals within a degree, colours within half of 1/255;
// triangles keep their corners and winding; and the result is stable (preparing twice
// changes nothing), which is what lets the file hold it exactly.
TEST(BakeAssetFile, PreparingMovesAMeshByLessThanTheFormatsSteps) {
  struct Case {
    const char* name;
    Mesh mesh;
  } cases[] = {
      {"lumpy sphere far from the origin",
       [] {
         Mesh m = MeshShapes::SphereWithVertices(2000, 3.0f);
         for (std::size_t i = 0; i < m.vertices.size(); ++i)
           m.vertices[i] = m.vertices[i] * (1.0f + 0.05f * std::sin(static_cast<float>(i))) + Vec3{40.0f, -7.0f, 0.25f};
         m.RecalculateNormals();
         m.colors.assign(m.vertices.size(), Color(0.33f, 0.5f, 0.91f, 1.0f));
         return m;
       }()},
      {"tiny cube", MeshShapes::Cube24({0.001f, 0, 0}, 1e-4f)},
      {"flat quad",
       [] {
         Mesh m;
         m.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}};
         m.normals.assign(4, {0, -1, 0});
         m.triangles = {0, 1, 2, 0, 2, 3};
         return m;
       }()},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = c.mesh;
    Result<void> prepared = PrepareBakeMesh(m);
    ASSERT_TRUE(prepared) << prepared.Error();
    ASSERT_EQ(m.vertices.size(), c.mesh.vertices.size());
    Vec3 lo = c.mesh.vertices[0], hi = lo;
    for (const Vec3& p : c.mesh.vertices) {
      lo = Vec3::Min(lo, p);
      hi = Vec3::Max(hi, p);
    }
    const Vec3 size = hi - lo;
    const float extent = std::max(std::max(size.x, size.y), size.z);
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      for (int a = 0; a < 3; ++a)
        ASSERT_LE(std::fabs(m.vertices[i][a] - c.mesh.vertices[i][a]), 4.0f * extent / 4095.0f)
            << "vertex " << i << " axis " << a;
      if (!c.mesh.normals.empty() && c.mesh.normals[i].Magnitude() > 0.5f) {
        float cosine = Vec3::Dot(m.normals[i], c.mesh.normals[i].Normalized());
        ASSERT_GT(cosine, std::cos(1.0f * 3.14159265f / 180.0f)) << "normal " << i;
        ASSERT_NEAR(m.normals[i].Magnitude(), 1.0f, 1e-6f);
      }
      if (!c.mesh.colors.empty()) {
        ASSERT_NEAR(m.colors[i].b, c.mesh.colors[i].b, 0.5f / 255.0f + 1e-7f);
      }
    }
    ASSERT_EQ(m.triangles.size(), c.mesh.triangles.size());
    for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
      // The same three corners in the same cyclic order.
      const int* a = &c.mesh.triangles[t];
      const int* b = &m.triangles[t];
      bool rotated = false;
      for (int k = 0; k < 3; ++k) rotated = rotated || (b[0] == a[k] && b[1] == a[(k + 1) % 3] && b[2] == a[(k + 2) % 3]);
      ASSERT_TRUE(rotated) << "triangle " << t / 3;
    }
    Mesh again = m;
    Result<void> preparedAgain = PrepareBakeMesh(again);
    ASSERT_TRUE(preparedAgain) << preparedAgain.Error();
    EXPECT_TRUE(SameBits(again.vertices, m.vertices));
    EXPECT_TRUE(SameBits(again.normals, m.normals));
    EXPECT_EQ(again.triangles, m.triangles);
  }
}

// Positions that differ by less than a grid step stay apart (a step or so moved), so the
// welded groups, and with them the crumple's walk and draws, are those of the model;
// exactly equal positions stay together.
TEST(BakeAssetFile, PositionsCloserThanAStepStayApart) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1.0f + 1e-7f, 0, 0}, {1, 1, 0}, {1.0f + 1e-7f, 0, 0}, {1.0f - 1e-7f, 0, 0}};
  m.triangles = {0, 1, 2, 3, 4, 2, 5, 6, 4};
  const std::size_t groupsBefore = CountDistinctPositions(m);
  Result<void> prepared = PrepareBakeMesh(m);
  ASSERT_TRUE(prepared) << prepared.Error();
  EXPECT_EQ(CountDistinctPositions(m), groupsBefore);
  auto so = BakeOf(m);
  ASSERT_EQ(so->_VertexWieldRaw.size(), 6u);
  EXPECT_EQ(so->_VertexWieldRaw[3]._Data, (std::vector<int>{3, 5}));
  for (int v : {1, 3, 6}) EXPECT_NEAR(m.vertices[static_cast<std::size_t>(v)].x, 1.0f, 3.0f / 4095.0f) << v;
}

TEST(BakeAssetFile, AMeshThatWasNotPreparedIsNotWritten) {
  std::string dir = TempDir();
  Mesh m = MeshShapes::UvSphere(4, 6);
  Result<void> written = WriteBakeAssetFile(dir + "/raw.bake", *BakeOf(m));
  ASSERT_FALSE(written);
  EXPECT_NE(written.Error().find("PrepareBakeMesh"), std::string::npos) << written.Error();
  EXPECT_FALSE(std::filesystem::exists(dir + "/raw.bake"));
  std::filesystem::remove_all(dir);
}

TEST(BakeAssetFile, MeshesTheFormatCannotHoldAreRefusedWhenPrepared) {
  struct Case {
    const char* name;
    Mesh mesh;
    const char* says;
  } cases[] = {
      {"positions beyond the grids",
       [] {
         Mesh m = MeshShapes::Cube24();
         m.vertices[0].x = 3e38f;
         return m;
       }(),
       "too far from the origin"},
      {"a uv that is not a number",
       [] {
         Mesh m = MeshShapes::Cube24();
         m.uv.assign(m.vertices.size(), {0.5f, 0.5f});
         m.uv[3].y = NAN;
         return m;
       }(),
       "uvs are not finite"},
  };
  for (Case& c : cases) {
    Result<void> prepared = PrepareBakeMesh(c.mesh);
    ASSERT_FALSE(prepared) << c.name;
    EXPECT_NE(prepared.Error().find(c.says), std::string::npos) << c.name << ": " << prepared.Error();
  }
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
    Result<void> checked = CheckBakeMesh(m);
    ASSERT_FALSE(checked) << c.name;
    EXPECT_NE(checked.Error().find(c.says), std::string::npos) << c.name << ": " << checked.Error();
  }
  Result<void> sound = CheckBakeMesh(MeshShapes::Cube24());
  EXPECT_TRUE(sound) << sound.Error();
}
