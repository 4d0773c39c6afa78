// OBJ through the tools' shared reader (every index checked), into the game's space.
#include "tools/bake/ObjModelReader.h"

#include <map>
#include <tuple>

#include "tools/common/ObjFile.h"

namespace qb::bake {

// Turns an OBJ file into one mesh. ParseObj loads the file, then ForEachTriangle hands each
// triangle to a lambda that appends vertices, uvs, normals and colours to parallel arrays and adds
// three indices. Steps that need the whole model come after the walk: dropping unused uvs, filling
// in missing normals, counting unused positions and computing the bounds. A failure in the parse
// or the walk returns its message and no mesh.
ObjRead ReadObjModel(const std::string& path) {
  tinyobj::ObjReader reader;
  std::string warning;
  if (Result<void> parsed = tools::ParseObj(path, true, reader, warning); !parsed) return Fail(parsed.Error());
  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const std::size_t nv = attrib.vertices.size() / 3, nn = attrib.normals.size() / 3;
  // Colours that are all 1 count as none, so m.colors stays empty. The size test keeps the 3 * p
  // reads below in range.
  const bool hasColors = attrib.colors.size() == attrib.vertices.size() && [&] {
    for (float c : attrib.colors)
      if (c != 1.0f) return true;
    return false;
  }();

  ObjModel out;
  Mesh& m = out.mesh;
  std::map<std::tuple<int, int, int>, int> vertexOf;
  std::vector<char> used(nv, 0);
  bool anyUv = false, allNormals = true;
  std::vector<char> hasNormal;
  Result<void> walked = tools::ForEachTriangle(reader, [&](const tools::ObjTriangle& triangle) -> Result<void> {
    int ids[3];
    for (std::size_t c = 0; c < 3; ++c) {
      const tinyobj::index_t& idx = triangle.corners[c];
      // ForEachTriangle checks only positions and uvs, so normals are checked here; a negative
      // index means the corner has none.
      if (idx.normal_index >= 0 && static_cast<std::size_t>(idx.normal_index) >= nn)
        return Fail(triangle.Where() + " names normal " + std::to_string(idx.normal_index + 1) + ", but the model has " +
                    std::to_string(nn));
      auto key = std::make_tuple(idx.vertex_index, idx.texcoord_index, idx.normal_index);
      // The count before the push is the new vertex's index. Corners 5/1/2, 5/3/2, 5/1/2 get 0, 1,
      // 0.
      auto [it, added] = vertexOf.try_emplace(key, m.VertexCount());
      if (added) {
        const std::size_t p = static_cast<std::size_t>(idx.vertex_index);
        used[p] = 1;
        m.vertices.push_back({-attrib.vertices[3 * p], attrib.vertices[3 * p + 1], attrib.vertices[3 * p + 2]});
        if (hasColors) m.colors.push_back({attrib.colors[3 * p], attrib.colors[3 * p + 1], attrib.colors[3 * p + 2], 1.0f});
        if (idx.texcoord_index >= 0) {
          const std::size_t t = static_cast<std::size_t>(idx.texcoord_index);
          m.uv.push_back({attrib.texcoords[2 * t], attrib.texcoords[2 * t + 1]});
          anyUv = true;
        } else {
          // A placeholder keeps uv parallel to vertices.
          m.uv.push_back({0.0f, 0.0f});
        }
        if (idx.normal_index >= 0) {
          const std::size_t n = static_cast<std::size_t>(idx.normal_index);
          m.normals.push_back({-attrib.normals[3 * n], attrib.normals[3 * n + 1], attrib.normals[3 * n + 2]});
          hasNormal.push_back(1);
        } else {
          m.normals.push_back({});
          hasNormal.push_back(0);
          allNormals = false;
        }
      }
      ids[c] = it->second;
    }
    // Mirroring x turns the winding over; reversing it turns it back.
    m.triangles.insert(m.triangles.end(), {ids[0], ids[2], ids[1]});
    return {};
  });
  if (!walked) return Fail(walked.Error());
  if (!anyUv) m.uv.clear();
  if (!allNormals) {
    // Corners without a normal get smooth normals over the triangles that use them.
    Mesh smooth = m;
    // Recalculating on a copy preserves the normals read from the file.
    smooth.RecalculateNormals();
    for (std::size_t v = 0; v < m.normals.size(); ++v)
      if (!hasNormal[v]) m.normals[v] = smooth.normals[v];
  }
  for (char u : used) out.unusedPositions += u ? 0 : 1;
  m.RecalculateBounds();
  return out;
}

}  // namespace qb::bake
