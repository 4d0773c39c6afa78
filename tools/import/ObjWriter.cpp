/*
 * Writes a mesh as OBJ text under a temporary name, moves it into place only once it is complete,
 * and can read the result back to confirm it holds the same mesh. Both halves depend on one
 * layout: vertex i puts its position, normal and uv on the i-th line of each kind, so a face
 * corner repeats one number for all of them. The check compares the arrays index by index on the
 * strength of that order, so a change to the layout has to be made in both.
 */
#include "tools/import/ObjWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <tiny_obj_loader.h>

namespace qb::import {

namespace {

bool SameFloat(float a, float b) { return a == b; }  // +0 and -0 alike, as the bake sees them

}  // namespace

Result<void> WriteModelObj(const std::string& path, const ImportedMesh& mesh, const std::string& header) {
  // The temporary file sits beside the target, so a write that fails halfway leaves a model
  // already at `path` as it was.
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return Fail("cannot write " + temp + " (" + std::strerror(errno) + ")");
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) std::fprintf(f, "# %s\n", line.c_str());
  // The position count drives this loop, so mesh.colors must be at least as long.
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const Vec3& p = mesh.positions[v];
    const Color& c = mesh.colors[v];
    std::fprintf(f, "v %.9g %.9g %.9g %.6g %.6g %.6g\n", p.x, p.y, p.z, c.r, c.g, c.b);
  }
  for (const Vec3& n : mesh.normals) std::fprintf(f, "vn %.9g %.9g %.9g\n", n.x, n.y, n.z);
  for (const Vec2& t : mesh.uv) std::fprintf(f, "vt %.9g %.9g\n", t.x, t.y);
  const bool uv = !mesh.uv.empty();
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    std::fputc('f', f);
    for (std::size_t k = 0; k < 3; ++k) {
      // OBJ counts from 1: a triangle 0, 1, 2 without uv becomes "f 1//1 2//2 3//3".
      const unsigned long v = static_cast<unsigned long>(mesh.indices[i + k]) + 1;
      if (uv)
        std::fprintf(f, " %lu/%lu/%lu", v, v, v);
      else
        std::fprintf(f, " %lu//%lu", v, v);
    }
    std::fputc('\n', f);
  }
  // Asked before fclose, because the stream is gone afterwards. fclose can still fail by itself
  // when it flushes the last buffered text.
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) {
    std::remove(temp.c_str());
    return Fail("cannot write " + temp);
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    return Fail("cannot move " + temp + " to " + path + " (" + ec.message() + ")");
  }
  return {};
}

Result<void> CheckWrittenObj(const std::string& path, const ImportedMesh& mesh) {
  tinyobj::ObjReaderConfig config;
  config.triangulate = false;
  config.vertex_color = true;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(path, config)) return Fail("the written file does not read back (" + reader.Error() + ")");
  const tinyobj::attrib_t& a = reader.GetAttrib();
  const std::size_t n = mesh.positions.size();
  // The counts are compared first, so the loop below can index the read arrays by the mesh's
  // vertex numbers.
  if (a.vertices.size() != 3 * n || a.normals.size() != 3 * n || a.colors.size() != 3 * n ||
      a.texcoords.size() != 2 * mesh.uv.size())
    return Fail("the written file reads back with other counts of positions, normals, colours or uvs");
  for (std::size_t v = 0; v < n; ++v) {
    const Vec3& p = mesh.positions[v];
    if (!SameFloat(a.vertices[3 * v], p.x) || !SameFloat(a.vertices[3 * v + 1], p.y) || !SameFloat(a.vertices[3 * v + 2], p.z))
      return Fail("position " + std::to_string(v + 1) + " reads back as another number");
    const Vec3& m = mesh.normals[v];
    if (std::fabs(a.normals[3 * v] - m.x) + std::fabs(a.normals[3 * v + 1] - m.y) + std::fabs(a.normals[3 * v + 2] - m.z) > 1e-5f)
      return Fail("normal " + std::to_string(v + 1) + " reads back as another direction");
    const Color& c = mesh.colors[v];
    if (std::fabs(a.colors[3 * v] - c.r) + std::fabs(a.colors[3 * v + 1] - c.g) + std::fabs(a.colors[3 * v + 2] - c.b) > 1e-4f)
      return Fail("the colour of vertex " + std::to_string(v + 1) + " reads back as another colour");
  }
  // k counts corners across all shapes in file order. It is tested against the size before it
  // indexes, and the test after the loop catches a file with too few corners.
  std::size_t k = 0;
  for (const tinyobj::shape_t& shape : reader.GetShapes())
    for (const tinyobj::index_t& idx : shape.mesh.indices) {
      if (k >= mesh.indices.size() || idx.vertex_index != static_cast<int>(mesh.indices[k]) ||
          idx.normal_index != idx.vertex_index)
        return Fail("face corner " + std::to_string(k + 1) + " reads back as another vertex");
      ++k;
    }
  if (k != mesh.indices.size()) return Fail("the written file reads back with another number of faces");
  return {};
}

}  // namespace qb::import
