// The bake tool as a user runs it: a good model gives the log line and a readable asset;
// every kind of bad input gives one message naming the file, exit status 1, and no
// asset (not even a partial one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "deformation/BakeAssetFile.h"

using namespace qb;
namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

class BakeTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("qb_bake_tool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ToolRun Bake(const std::string& args) {
    std::string cmd = std::string("\"") + QB_BAKE_TOOL + "\" " + args + " >\"" + (dir / "out.txt").string() + "\" 2>\"" +
                      (dir / "err.txt").string() + "\"";
    int rc = std::system(cmd.c_str());
    ToolRun r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = Slurp(dir / "out.txt");
    r.err = Slurp(dir / "err.txt");
    return r;
  }
  fs::path dir;
};

// A quad of two triangles with a uv seam along one edge: 6 corners, 4 positions.
const char* kQuad =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\nvt 0.25 0.25\n"
    "vn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1\nf 1/5/1 3/6/1 4/4/1\n";

// A 2 x 1 PNG: red 255 on the left, 51 on the right.
std::string TinyPng() {
  static const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                                      0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B,
                                      0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8,
                                      0xCF, 0xC0, 0x60, 0xCC, 0xC0, 0x00, 0x00, 0x06, 0x9A, 0x01, 0x33, 0xF4, 0x71, 0x5B, 0xF0,
                                      0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

}  // namespace

TEST_F(BakeTool, AGoodModelBakesWithItsLogLine) {
  std::string model = Write("quad.obj", kQuad);
  std::string asset = (dir / "quad.bake").string();
  ToolRun r = Bake(model + " --out " + asset);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "[DeformBakeSO] Vertexes from 6 to 4 (2 wielded)\n");
  BakeAssetRead read = ReadBakeAssetFile(asset);
  ASSERT_TRUE(read.Ok()) << read.Error();
  EXPECT_EQ(read.Value()->_Mesh->VertexCount(), 6);
  EXPECT_EQ(read.Value()->_VertexMask, std::vector<float>(6, 0.0f));
  // Mirrored into the game's left-handed space: x negated.
  EXPECT_EQ(read.Value()->_Mesh->vertices[1].x, -1.0f);
  EXPECT_FALSE(fs::exists(asset + ".tmp"));
}

// The tool stores the triangles in the order a vertex cache likes and numbers the
// vertices by first use, whatever order the model lists them in: the same surface,
// every triangle with its winding, and each vertex first named right after the last new
// one (what lets the codecs store small differences), each with its own colour.
TEST_F(BakeTool, TrianglesAndVerticesAreStoredInFirstUseOrder) {
  // A 3 x 3 grid of positions, listed backwards, its eight faces shuffled.
  std::string obj;
  // Each position's colour tells where it is: red x / 2, green y / 2.
  for (int k = 8; k >= 0; --k)
    obj += "v " + std::to_string(k % 3) + " " + std::to_string(k / 3) + " 0 " + std::to_string(0.5 * (k % 3)) + " " +
           std::to_string(0.5 * (k / 3)) + " 1\n";
  auto id = [](int x, int y) { return std::to_string(9 - (3 * y + x)); };
  const int cells[4][2] = {{1, 1}, {0, 0}, {1, 0}, {0, 1}};
  std::set<std::array<float, 9>> faces;
  auto corner = [](int x, int y) { return std::array<float, 3>{-static_cast<float>(x), static_cast<float>(y), 0.0f}; };
  // A triangle as its corners' positions, from its lowest corner on (the winding kept).
  auto key = [](std::array<std::array<float, 3>, 3> c) {
    std::size_t low = static_cast<std::size_t>(std::min_element(c.begin(), c.end()) - c.begin());
    std::array<float, 9> k{};
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t a = 0; a < 3; ++a) k[3 * i + a] = c[(low + i) % 3][a];
    return k;
  };
  for (const auto& cell : cells) {
    const int x = cell[0], y = cell[1];
    obj += "f " + id(x, y) + " " + id(x + 1, y) + " " + id(x + 1, y + 1) + "\n";
    obj += "f " + id(x + 1, y + 1) + " " + id(x, y + 1) + " " + id(x, y) + "\n";
    // In the game's space x is mirrored and the winding reversed.
    faces.insert(key({corner(x, y), corner(x + 1, y + 1), corner(x + 1, y)}));
    faces.insert(key({corner(x + 1, y + 1), corner(x, y), corner(x, y + 1)}));
  }
  std::string asset = (dir / "grid.bake").string();
  ToolRun r = Bake(Write("grid.obj", obj) + " --out " + asset);
  ASSERT_EQ(r.status, 0) << r.err;
  BakeAssetRead read = ReadBakeAssetFile(asset);
  ASSERT_TRUE(read.Ok()) << read.Error();
  const Mesh& m = *read.Value()->_Mesh;
  ASSERT_EQ(m.VertexCount(), 9);
  std::set<std::array<float, 9>> baked;
  int seen = 0;
  for (std::size_t t = 0; t < m.triangles.size(); t += 3) {
    std::array<std::array<float, 3>, 3> c;
    for (std::size_t k = 0; k < 3; ++k) {
      const int v = m.triangles[t + k];
      ASSERT_LE(v, seen) << "triangle " << t / 3 << " names vertex " << v << " before vertex " << seen;
      if (v == seen) ++seen;
      const Vec3& p = m.vertices[static_cast<std::size_t>(v)];
      c[k] = {p.x, p.y, p.z};
      const Color& colour = m.colors[static_cast<std::size_t>(v)];
      EXPECT_NEAR(colour.r, -0.5f * p.x, 1.0f / 255.0f) << "vertex " << v;
      EXPECT_NEAR(colour.g, 0.5f * p.y, 1.0f / 255.0f) << "vertex " << v;
    }
    baked.insert(key(c));
  }
  EXPECT_EQ(baked, faces);
}

TEST_F(BakeTool, TheMaskComesFromTheRedChannelAndOutsideUvsAreCounted) {
  std::string model = Write("quad.obj", kQuad);
  std::string mask = Write("mask.png", TinyPng());
  std::string asset = (dir / "quad.bake").string();
  ToolRun r = Bake(model + " --mask " + mask + " --out " + asset);
  ASSERT_EQ(r.status, 0) << r.err;
  // u = 1 and v = 1 address past a 2 x 1 image; they read the edge.
  EXPECT_NE(r.out.find("3 vertices have a uv outside the mask image"), std::string::npos) << r.out;
  BakeAssetRead read = ReadBakeAssetFile(asset);
  ASSERT_TRUE(read.Ok()) << read.Error();
  for (float m : read.Value()->_VertexMask) EXPECT_TRUE(m == 1.0f || m == 0.2f) << m;
}

TEST_F(BakeTool, BadInputGetsOneMessageAndNoAsset) {
  struct Case {
    const char* name;
    std::string model;  // file contents; empty: the file is missing
    std::string file;
    bool maskFile;
    std::string maskContents;
    std::string says;
  } cases[] = {
      {"missing file", "", "gone.obj", false, "", "cannot open the model file"},
      {"not an obj", "v 0 0 0", "model.fbx", false, "", "not a Wavefront OBJ"},
      {"no triangles", "v 0 0 0\nv 1 0 0\nl 1 2\n", "lines.obj", false, "", "no triangles"},
      {"binary junk", std::string("\x01\x02\xff\xfe garbage\0\0\x7f", 16), "junk.obj", false, "", "no vertices"},
      {"index out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n", "far.obj", false, "", "names position 7"},
      {"uv out of range", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/3 3/1\n", "uv.obj", false, "", "names uv 3"},
      {"unreadable mask", kQuad, "quad.obj", true, "not a png", "cannot read the mask image"},
      {"missing mask", kQuad, "quad.obj", false, "", "cannot read the mask image"},
      {"mask without uvs", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "plain.obj", true, TinyPng(), "uv"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string model = c.model.empty() ? (dir / c.file).string() : Write(c.file, c.model);
    std::string maskPath = (dir / "mask.png").string();
    fs::remove(maskPath);
    if (c.maskFile) Write("mask.png", c.maskContents);
    bool wantsMask = c.maskFile || std::string(c.name) == "missing mask";
    std::string asset = (dir / "out.bake").string();
    ToolRun r = Bake(model + (wantsMask ? " --mask " + maskPath : "") + " --out " + asset);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    std::string named = wantsMask && std::string(c.says).find("mask") != std::string::npos ? "mask.png" : c.file;
    EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message: " << r.err;
    EXPECT_FALSE(fs::exists(asset));
    EXPECT_FALSE(fs::exists(asset + ".tmp"));
  }
}

TEST_F(BakeTool, AFailedBakeLeavesTheOldAssetAlone) {
  std::string asset = (dir / "quad.bake").string();
  ASSERT_EQ(Bake(Write("quad.obj", kQuad) + " --out " + asset).status, 0);
  auto before = fs::file_size(asset);
  EXPECT_EQ(Bake(Write("quad.obj", "v 0 0 0\n") + " --out " + asset).status, 1);
  EXPECT_EQ(fs::file_size(asset), before);
  EXPECT_TRUE(ReadBakeAssetFile(asset).Ok());
}

TEST_F(BakeTool, UsageMistakes) {
  EXPECT_EQ(Bake("").status, 1);
  EXPECT_EQ(Bake("a.obj").status, 1);
  EXPECT_EQ(Bake("a.obj --out").status, 1);
  EXPECT_EQ(Bake("a.obj b.obj --out c.bake").status, 1);
  EXPECT_EQ(Bake("--frobnicate").status, 1);
  ToolRun help = Bake("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: bake"), std::string::npos);
}
