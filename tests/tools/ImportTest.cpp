// The model import: what it makes of a model (colours, normals, size, welds kept
// through splitting and simplifying), the file it writes reading back as itself, and
// the tool as a user runs it, with the bake accepting what it wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "deformation/BakeAssetFile.h"
#include "tools/import/ImportModel.h"
#include "tools/import/ObjWriter.h"
#include "tools/import/SourceModel.h"

using namespace qb;
using namespace qb::import;
namespace fs = std::filesystem;

namespace {

using PositionBits = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

// Gives a position as its exact bits, usable as a key in sets and maps. Two positions match only
// if they are the same floats, with no tolerance, which is what welding by equal position needs.
PositionBits BitsOf(const Vec3& p) {
  auto bits = [](float f) {
    // Not a no-op: -0.0f compares equal to 0.0f but has its sign bit set, so this turns both into
    // +0. The quarter-turn test negates coordinates and would otherwise see 0 and -0 as two
    // positions.
    if (f == 0.0f) f = 0.0f;
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  return {bits(p.x), bits(p.y), bits(p.z)};
}

// Edges between positions (not vertices) with the number of triangles on each: a closed
// surface has two on every edge, and a seam that tore would leave edges with one.
std::map<std::pair<PositionBits, PositionBits>, int> PositionEdges(const ImportedMesh& m) {
  std::map<std::pair<PositionBits, PositionBits>, int> edges;
  // Written as t + 2 < size so that an empty index list ends the loop at once; size - 2 would wrap
  // round.
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
    for (int e = 0; e < 3; ++e) {
      PositionBits a = BitsOf(m.positions[m.indices[t + e]]), b = BitsOf(m.positions[m.indices[t + (e + 1) % 3]]);
      // The smaller end goes first, so the two triangles that run along an edge in opposite
      // directions count on one key.
      ++edges[a < b ? std::make_pair(a, b) : std::make_pair(b, a)];
    }
  return edges;
}

// ASSERT returns from this helper only, at the first bad edge; the calling test is marked failed
// but runs on.
void ExpectClosed(const ImportedMesh& m) {
  for (const auto& [edge, count] : PositionEdges(m))
    ASSERT_EQ(count, 2) << "an edge with " << count << " faces: the surface opened";
}

// A latitude-longitude sphere; the western half red, the eastern half blue, so the
// meridians between them are colour seams: equal positions in two vertices each.
SourceModel TwoColourSphere(int rings, int segments) {
  SourceModel s;
  const float pi = 3.14159265f;
  // The north pole is position 0, the inner rings follow one after another, and the south pole is
  // last: (rings - 1) * segments + 2 positions in all.
  s.positions.push_back({0, 1, 0});
  for (int r = 1; r < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      float theta = pi * r / rings, phi = 2 * pi * k / segments;
      s.positions.push_back({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
    }
  s.positions.push_back({0, -1, 0});
  const int south = static_cast<int>(s.positions.size()) - 1;
  // Rings count from 1. The modulo closes the sphere: with 16 segments ring(1, 16) is 1 + 0 + 0 =
  // 1, the same position as ring(1, 0), so there is no doubled meridian to weld.
  auto ring = [&](int r, int k) { return 1 + (r - 1) * segments + (k % segments); };
  auto tri = [&](int a, int b, int c, int segment) {
    // The colour belongs to the corner, not the position, so a position on a seam is named once
    // with red and once with blue. The importer has to split it into two vertices.
    Color col = segment < segments / 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1);
    for (int p : {a, b, c}) s.corners.push_back({p, col, {}, false});
  };
  // Each segment is a strip from pole to pole: one triangle at each pole and two for each quad
  // between, which makes 2 * segments * (rings - 1) triangles.
  for (int k = 0; k < segments; ++k) {
    tri(0, ring(1, k + 1), ring(1, k), k);
    for (int r = 1; r + 1 < rings; ++r) {
      tri(ring(r, k), ring(r, k + 1), ring(r + 1, k + 1), k);
      tri(ring(r, k), ring(r + 1, k + 1), ring(r + 1, k), k);
    }
    tri(south, ring(rings - 1, k), ring(rings - 1, k + 1), k);
  }
  return s;
}

// A unit cube at an odd offset and scale; the top face green, the rest grey.
SourceModel OffsetCube() {
  SourceModel s;
  // The three bits of i choose the x, y and z side: i = 5 is binary 101 and gives (14, -3, 11).
  // The centre is (12, -1, 9), so the import has to move the cube as well as scale it.
  for (int i = 0; i < 8; ++i)
    s.positions.push_back({10.0f + 4.0f * (i & 1), -3.0f + 4.0f * ((i >> 1) & 1), 7.0f + 4.0f * ((i >> 2) & 1)});
  // Corner numbers, wound so that the normals point outwards. Row 3 holds 2, 6, 7 and 3, the
  // corners with the y bit set, so it is the top.
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (int q = 0; q < 6; ++q) {
    Color col = q == 3 ? Color(0, 1, 0, 1) : Color(0.5f, 0.5f, 0.5f, 1);
    // Two triangles along the diagonal from the first corner to the third, both in the quad's
    // winding.
    for (int p : {quads[q][0], quads[q][1], quads[q][2], quads[q][0], quads[q][2], quads[q][3]})
      s.corners.push_back({p, col, {}, false});
  }
  return s;
}

}  // namespace

TEST(ImportModel, ACubeGetsHardEdgesItsFaceColoursAndTheUnitRadius) {
  ImportOptions options;
  // No lower limit on vertices, so the mesh is not subdivided and the counts below are the cube's
  // own.
  options.minVertices = 0;
  ImportResult r = ImportModel(OffsetCube(), options);
  ASSERT_TRUE(r.Ok()) << r.Error();
  const ImportedMesh& m = r->mesh;
  // Three faces meet at each corner at right angles: one vertex per face and corner.
  EXPECT_EQ(m.positions.size(), 24u);
  // The 24 vertices still lie on 8 positions: the split for normals must not move any of them.
  EXPECT_EQ(m.DistinctPositions(), 8);
  EXPECT_EQ(m.indices.size(), 36u);
  float far = 0;
  // A corner is 2 * sqrt(3), about 3.46, from the centre before scaling and has to end at 1, which
  // puts each coordinate at about 0.577 either way.
  for (const Vec3& p : m.positions) far = std::max(far, p.Magnitude());
  EXPECT_NEAR(far, 1.0f, 1e-6f) << "centred on the bounds, scaled to radius 1";
  int green = 0;
  for (std::size_t v = 0; v < m.positions.size(); ++v) {
    const Vec3& n = m.normals[v];
    // For a unit normal this sum is 1 only along an axis. One averaged over two faces of the cube
    // would give about 1.41, over three about 1.73.
    EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f, 1e-6f) << "a face normal, not an average";
    if (m.colors[v] == Color(0, 1, 0, 1)) {
      ++green;
      EXPECT_EQ(n.y, 1.0f) << "the green face is the top";
      EXPECT_GT(m.positions[v].y, 0.0f);
    }
  }
  // Four corners of the top face, each once: its two triangles share the vertices on their
  // diagonal.
  EXPECT_EQ(green, 4);
}

TEST(ImportModel, ARoundSurfaceStaysSmoothAndAQuarterTurnKeepsItsBits) {
  ImportOptions options;
  options.minVertices = 0;
  // 11 inner rings of 16 and two poles are 178 positions; with the seam splits the count expected
  // below is 178 + 22 + 2 = 202.
  SourceModel sphere = TwoColourSphere(12, 16);
  ImportResult plain = ImportModel(sphere, options);
  ASSERT_TRUE(plain.Ok()) << plain.Error();
  // Splits only where the colour changes: two meridians of 11 inner vertices, and the
  // two poles.
  EXPECT_EQ(plain->mesh.positions.size(), sphere.positions.size() + 2 * 11 + 2);
  options.turnDegrees = 90;
  ImportResult turned = ImportModel(sphere, options);
  ASSERT_TRUE(turned.Ok()) << turned.Error();
  // Sets of exact positions, so neither the vertex order nor the doubled seam vertices matter,
  // only where the points are.
  std::set<PositionBits> a, b;
  // The expected turn sends (x, y, z) to (z, y, -x). Going through a float sine and cosine of 90
  // degrees would leave a tiny residue instead of zero, and the bits would differ.
  for (const Vec3& p : plain->mesh.positions) a.insert(BitsOf({p.z, p.y, -p.x}));
  for (const Vec3& p : turned->mesh.positions) b.insert(BitsOf(p));
  EXPECT_EQ(a, b) << "a quarter turn only swaps axes and signs";
}

TEST(ImportModel, SimplifyingKeepsSeamsWeldedAndTheSurfaceClosed) {
  ImportOptions options;
  options.maxVertices = 300;
  // 39 * 48 + 2 = 1874 positions before any seam is split, far above the limit of 300.
  SourceModel sphere = TwoColourSphere(40, 48);
  // The same sphere with neither limit, as the reference for which positions existed before
  // simplifying.
  ImportResult full = ImportModel(sphere, ImportOptions{.maxVertices = 0, .minVertices = 0});
  ImportResult r = ImportModel(sphere, options);
  ASSERT_TRUE(r.Ok() && full.Ok());
  ASSERT_TRUE(r->simplified);
  EXPECT_TRUE(r->budgetReached);
  EXPECT_LE(r->mesh.positions.size(), 300u);
  // A floor as well, so that a simplifier which overshoots the budget and leaves a crude lump does
  // not pass.
  EXPECT_GT(r->mesh.positions.size(), 100u);
  ExpectClosed(r->mesh);
  // The simplifier picks existing vertices: every kept position is one of the originals.
  std::set<PositionBits> original;
  for (const Vec3& p : full->mesh.positions) original.insert(BitsOf(p));
  // Compared by bits, so the simplified run has to centre and scale the model exactly as the full
  // run did.
  for (const Vec3& p : r->mesh.positions) EXPECT_TRUE(original.count(BitsOf(p)));
  // Every vertex is used by a triangle: the crumple walk reaches vertices only that way.
  std::vector<char> used(r->mesh.positions.size(), 0);
  for (auto i : r->mesh.indices) used[i] = 1;
  EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0);
}

TEST(ImportModel, ALowPolyModelIsSplitWithItsSeamsStillWelded) {
  ImportOptions options;
  // The source has 3 * 8 + 2 = 26 positions, or 34 vertices with its seams split, so it takes
  // subdivision to reach 500.
  options.minVertices = 500;
  options.maxVertices = 4000;
  options.creaseDegrees = 90;  // so coarse a sphere would otherwise get hard edges
  ImportResult r = ImportModel(TwoColourSphere(4, 8), options);
  ASSERT_TRUE(r.Ok()) << r.Error();
  EXPECT_GE(r->subdivisions, 1);
  EXPECT_GE(r->mesh.positions.size(), 500u);
  EXPECT_LE(r->mesh.positions.size(), 4000u);
  ExpectClosed(r->mesh);
  // Seam vertices come in pairs: a red and a blue vertex at exactly one position.
  std::map<PositionBits, std::set<int>> coloursAt;
  // Collects the colours found at each position: the comparison goes into the set as 1 for red and
  // 0 for blue, so a set of two marks a seam.
  for (std::size_t v = 0; v < r->mesh.positions.size(); ++v)
    coloursAt[BitsOf(r->mesh.positions[v])].insert(r->mesh.colors[v].r > 0.5f);
  int seam = 0;
  for (const auto& [p, colours] : coloursAt) seam += colours.size() == 2;
  // The source sphere has 8 seam positions, 3 inner ones on each of two meridians and the two
  // poles. A count above 8 therefore needs new points on the seam that carry both colours.
  EXPECT_GT(seam, 2 * 4) << "the seam's new midpoints are welded too";
  // A seam position has two vertices and every other position one. A vertex split for its normal
  // would break this sum, which is another reason for the wide crease angle above.
  EXPECT_EQ(r->mesh.DistinctPositions() + seam, static_cast<int>(r->mesh.positions.size()));
}

TEST(ImportModel, ModelsWithNothingToShowAreRefused) {
  SourceModel point;
  point.positions = {{1, 2, 3}};
  // Three corners that all name position 0, so the triangle is well formed but has no extent.
  point.corners = {{0, {}, {}, false}, {0, {}, {}, false}, {0, {}, {}, false}};
  ImportResult r = ImportModel(point, {});
  EXPECT_FALSE(r.Ok());
  EXPECT_NE(r.Error().find("same point"), std::string::npos) << r.Error();
  // No positions and no corners at all: this has to come back as an error too, not as an empty
  // mesh.
  EXPECT_FALSE(ImportModel(SourceModel{}, {}).Ok());
}

// ------------------------------------------------------------------ the written file

class ImportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::temp_directory_path() / ("qb_import_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                     "_" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  static std::string Slurp(const fs::path& p) {
    // Read in binary, so the text comes back byte for byte.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  struct Run {
    int status;
    std::string out, err;
  };
  // Runs a program through the shell and waits for it. args is pasted in as it stands, so a value
  // with a space in it needs its own quotes, as --credit has below. Both output files are
  // overwritten by the next call, which is why Run keeps copies.
  Run Tool(const char* tool, const std::string& args) {
    std::string cmd = std::string("\"") + tool + "\" " + args + " >\"" + (dir / "out.txt").string() + "\" 2>\"" +
                      (dir / "err.txt").string() + "\"";
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
  }
  fs::path dir;
};

TEST_F(ImportFiles, NeighboursOneBitApartReadBackApartAndEqualOnesEqual) {
  ImportedMesh m;
  // next is the float directly above 0.1f, about 0.100000009 against 0.100000001, the smallest
  // difference the writer has to preserve.
  const float x = 0.1f, next = std::nextafter(0.1f, 1.0f);
  // The first two differ only in that last bit of x. The fourth equals the first but has another
  // normal and colour, like a vertex on a seam, and must still read back at the same position.
  m.positions = {{x, 0.3f, -0.7f}, {next, 0.3f, -0.7f}, {0, 1, 0}, {x, 0.3f, -0.7f}};
  m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}};
  m.colors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 1, 1)};
  m.indices = {0, 1, 2, 3, 2, 1};
  const std::string path = (dir / "m.obj").string();
  Result<void> written = WriteModelObj(path, m, "a header\nof two lines");
  ASSERT_TRUE(written) << written.Error();
  Result<void> checked = CheckWrittenObj(path, m);
  EXPECT_TRUE(checked) << checked.Error();
  // rfind with position 0 tests only the start of the text. Each line of the header needs its own
  // comment mark, or the second would be read as model data.
  EXPECT_EQ(Slurp(path).rfind("# a header\n# of two lines\n", 0), 0u);
  // Six digits, as a careless writer would print them, merge the neighbours: the check
  // has to catch that.
  std::string text = Slurp(path);
  std::ostringstream rewritten;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    float px, py, pz, r, g, b;
    // Six numbers after the v pick out the position lines with their colours; normals, faces and
    // comments go through unchanged.
    if (std::sscanf(line.c_str(), "v %f %f %f %f %f %f", &px, &py, &pz, &r, &g, &b) == 6) {
      char buf[200];
      // %g keeps six significant digits, so 0.100000001 and 0.100000009 are both written as 0.1.
      std::snprintf(buf, sizeof buf, "v %g %g %g %g %g %g", px, py, pz, r, g, b);
      line = buf;
    }
    rewritten << line << "\n";
  }
  Write("m.obj", rewritten.str());
  Result<void> merged = CheckWrittenObj(path, m);
  ASSERT_FALSE(merged);
  // Positions count from 1 here. The first one survives, since 0.1 reads back as 0.1f; the second
  // was the float above it and no longer matches.
  EXPECT_NE(merged.Error().find("position 2"), std::string::npos) << merged.Error();
}

TEST_F(ImportFiles, TheToolBakesTextureAndMaterialColoursAndTheBakeAcceptsTheModel) {
  // A 2 x 1 PNG: red 255 on the left, 51 on the right (green and blue 0).
  static const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                                      0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B,
                                      0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8,
                                      0xCF, 0xC0, 0x60, 0xCC, 0xC0, 0x00, 0x00, 0x06, 0x9A, 0x01, 0x33, 0xF4, 0x71, 0x5B, 0xF0,
                                      0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length is passed because the picture holds zero bytes, and a string made from the pointer
  // alone would end at the first.
  Write("red.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
  // In steps of 255 the paint is 51, 102, 153. The grey of the printed material would be 163, so
  // it would show up among the colours if the texture did not replace it.
  Write("two.mtl", "newmtl paint\nKd 0.2 0.4 0.6\nnewmtl printed\nKd 0.64 0.64 0.64\nmap_Kd red.png\n");
  // Two triangles sharing an edge; the printed one samples the left texel (u = 0.25).
  const std::string model = Write("two.obj",
                                  "mtllib two.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0.25 0.5\n"
                                  "usemtl paint\nf 1 2 3\nusemtl printed\nf 1/1 3/1 4/1\n");
  const std::string out = (dir / "made.obj").string();
  // The lower limit is switched off so that the model keeps the six vertices counted below.
  Run r = Tool(QB_IMPORT_TOOL, model + " --out " + out + " --min-vertices 0 --credit \"Someone, CC0\"");
  ASSERT_EQ(r.status, 0) << r.err;
  // The written file has to be readable by the importer's own reader as well.
  SourceRead back = ReadSourceModel(out);
  ASSERT_TRUE(back) << back.Error();
  const std::string text = Slurp(out);
  EXPECT_NE(text.find("# Someone, CC0\n"), std::string::npos);
  EXPECT_EQ(text.find("vt "), std::string::npos) << "no mask, so no uv";
  std::set<std::tuple<int, int, int>> colours;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    float x, y, z, cr, cg, cb;
    // Rounded to steps of 255, so small float errors do not matter, and gathered in a set, since
    // vertices share colours.
    if (std::sscanf(line.c_str(), "v %f %f %f %f %f %f", &x, &y, &z, &cr, &cg, &cb) == 6)
      colours.insert({static_cast<int>(std::lround(cr * 255)), static_cast<int>(std::lround(cg * 255)),
                      static_cast<int>(std::lround(cb * 255))});
  }
  const std::set<std::tuple<int, int, int>> expected = {{51, 102, 153}, {255, 0, 0}};
  EXPECT_EQ(colours, expected) << "the paint's Kd, and the texel instead of the printed material's grey";

  Run bake = Tool(QB_BAKE_TOOL, out + " --out " + (dir / "made.bake").string());
  ASSERT_EQ(bake.status, 0) << bake.err;
  // Two corners of the shared edge are split by colour: 6 vertices at 4 positions.
  EXPECT_EQ(bake.out, "[DeformBakeSO] Vertexes from 6 to 4 (2 wielded)\n");
  // The colours travel on in the bake asset, the mesh every level object copies.
  BakeAssetRead asset = ReadBakeAssetFile((dir / "made.bake").string());
  ASSERT_TRUE(asset.Ok()) << asset.Error();
  // A reference into the asset, which has to stay alive as long as mesh is used.
  const Mesh& mesh = *asset.Value()->_Mesh;
  // Six and not four: welding finds the vertices that share a position, but the mesh keeps both,
  // each with its own colour.
  ASSERT_EQ(mesh.colors.size(), 6u);
  std::set<std::tuple<int, int, int>> baked;
  for (const Color& c : mesh.colors)
    baked.insert({static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                  static_cast<int>(std::lround(c.b * 255))});
  EXPECT_EQ(baked, expected);
}

TEST_F(ImportFiles, BadInputGetsOneMessageNamingTheFileAndNoModel) {
  // Three positions and no face; the cases add their own faces. With only three here, position 7
  // is out of range, and model.fbx holds a valid triangle, so only its name can get it refused.
  const std::string tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  struct Case {
    const char* name;
    std::string file;
    std::string text;  // empty: the file is missing
    // Part of the expected message, enough to tell this fault from the others in the table.
    std::string says;
  } cases[] = {
      {"missing file", "gone.obj", "", "cannot open the model file"},
      {"not an obj", "model.fbx", tri + "f 1 2 3\n", "not a Wavefront OBJ"},
      {"no triangles", "lines.obj", tri + "l 1 2\n", "no triangles"},
      {"binary junk", "junk.obj", std::string("\x01\x02\xff\xfe garbage\0\0\x7f", 16), "no vertices"},
      {"index out of range", "far.obj", tri + "f 1 2 7\n", "names position 7"},
      {"uv out of range", "uv.obj", tri + "vt 0 0\nf 1/1 2/3 3/1\n", "names uv 3"},
      {"overflowing number", "huge.obj", "v 0 0 1e999\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "not a finite number"},
      {"one point", "point.obj", "v 1 1 1\nv 1 1 1\nv 1 1 1\nv 2 2 2\nf 1 2 3\nf 1 2 4\n", "no area"},
      {"missing library", "nolib.obj", "mtllib gone.mtl\nusemtl a\n" + tri + "f 1 2 3\n", "material library cannot be read"},
      {"unknown material", "unknown.obj", "mtllib lib.mtl\nusemtl b\n" + tri + "f 1 2 3\n", "does not define"},
      {"missing texture", "notex.obj", "mtllib tex.mtl\nusemtl t\n" + tri + "vt 0 0\nf 1/1 2/1 3/1\n", "texture gone.jpg"},
      {"broken texture", "badtex.obj", "mtllib bad.mtl\nusemtl t\n" + tri + "vt 0 0\nf 1/1 2/1 3/1\n", "cannot read the image"},
  };
  // Defines a only, while unknown.obj asks for b.
  Write("lib.mtl", "newmtl a\nKd 1 0 0\n");
  // gone.jpg is not written anywhere, but junk.jpg is, so the two texture cases separate a missing
  // picture from one that cannot be decoded.
  Write("tex.mtl", "newmtl t\nmap_Kd gone.jpg\n");
  Write("bad.mtl", "newmtl t\nmap_Kd junk.jpg\n");
  Write("junk.jpg", "not a picture");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string model = c.text.empty() ? (dir / c.file).string() : Write(c.file, c.text);
    const std::string out = (dir / "out.obj").string();
    // So that a model wrongly written in one case does not make the next ones fail as well.
    fs::remove(out);
    Run r = Tool(QB_IMPORT_TOOL, model + " --out " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // The message has to name the model even when the fault lies in its material library or
    // texture.
    EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
    // One line break means one line: an error reported again further up would add a second.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message: " << r.err;
    EXPECT_FALSE(fs::exists(out));
    // Nor may a half-written file stay behind under the .part name.
    EXPECT_FALSE(fs::exists(out + ".part"));
  }
}

TEST_F(ImportFiles, UsageMistakes) {
  const std::string model = Write("m.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  // In order: no arguments, no --out, --out without a value, two models, a negative radius, a
  // fractional count, a crease that is no number, an output name that is not .obj, and an unknown
  // option. The model itself is valid, so only the arguments can be at fault.
  for (const std::string& args : {std::string(""), model, model + " --out", model + " m2.obj --out x.obj",
                                  model + " --out x.obj --radius -1", model + " --out x.obj --max-vertices 1.5",
                                  model + " --out x.obj --crease wide", model + " --out x.txt", std::string("--frobnicate")}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Tool(QB_IMPORT_TOOL, args).status, 1);
  }
  // Asked for, the usage text is a success: status 0, and on stdout instead of stderr.
  Run help = Tool(QB_IMPORT_TOOL, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: import_model"), std::string::npos);
}
