// OBJ through tinyobjloader, then our own checks of every index it hands back.
#include "tools/bake/ObjModelReader.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <tuple>

#include <tiny_obj_loader.h>

namespace qb::bake {

ObjRead ReadObjModel(const std::string& path) {
  ObjRead out;
  {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      out.error = "cannot open the model file";
      return out;
    }
  }
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  config.vertex_color = true;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(path, config)) {
    out.error = "not a readable OBJ model (" + (reader.Error().empty() ? std::string("parse failed") : reader.Error()) + ")";
    while (!out.error.empty() && (out.error.back() == '\n' || out.error.back() == ')')) out.error.pop_back();
    out.error += ")";
    return out;
  }
  // The reader skips faces it cannot index and only warns; a model missing faces is not
  // what its author meant to ship.
  if (reader.Warning().find("invalid") != std::string::npos) {
    std::string w = reader.Warning();
    while (!w.empty() && w.back() == '\n') w.pop_back();
    out.error = "the model names vertices that do not exist (" + w + ")";
    return out;
  }
  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const std::size_t nv = attrib.vertices.size() / 3, nt = attrib.texcoords.size() / 2, nn = attrib.normals.size() / 3;
  const bool hasColors = attrib.colors.size() == attrib.vertices.size() && [&] {
    for (float c : attrib.colors)
      if (c != 1.0f) return true;
    return false;
  }();

  Mesh& m = out.mesh;
  std::map<std::tuple<int, int, int>, int> vertexOf;
  std::vector<char> used(nv, 0);
  bool anyUv = false, allNormals = true;
  std::vector<char> hasNormal;
  std::size_t faceNumber = 0;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    std::size_t k = 0;
    for (std::size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f, ++faceNumber) {
      const std::size_t corners = shape.mesh.num_face_vertices[f];
      if (corners != 3) {
        out.error = "face " + std::to_string(faceNumber + 1) + " has " + std::to_string(corners) + " corners after triangulation";
        return out;
      }
      int ids[3];
      for (std::size_t c = 0; c < 3; ++c) {
        const tinyobj::index_t& idx = shape.mesh.indices[k + c];
        const std::string where =
            "face " + std::to_string(faceNumber + 1) + (shape.name.empty() ? std::string() : " (in \"" + shape.name + "\")");
        if (idx.vertex_index < 0 || static_cast<std::size_t>(idx.vertex_index) >= nv) {
          out.error = where + (idx.vertex_index < 0 ? " names a position before the first one"
                                                    : " names position " + std::to_string(idx.vertex_index + 1)) +
                      ", but the model has " + std::to_string(nv);
          return out;
        }
        if (idx.texcoord_index >= 0 && static_cast<std::size_t>(idx.texcoord_index) >= nt) {
          out.error = where + " names uv " + std::to_string(idx.texcoord_index + 1) + ", but the model has " + std::to_string(nt);
          return out;
        }
        if (idx.normal_index >= 0 && static_cast<std::size_t>(idx.normal_index) >= nn) {
          out.error = where + " names normal " + std::to_string(idx.normal_index + 1) + ", but the model has " + std::to_string(nn);
          return out;
        }
        auto key = std::make_tuple(idx.vertex_index, idx.texcoord_index, idx.normal_index);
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
      k += 3;
    }
  }
  if (m.triangles.empty()) {
    out.error = nv == 0 ? "the model has no vertices and no faces" : "the model has no triangles (no faces with three or more corners)";
    return out;
  }
  if (!anyUv) m.uv.clear();
  if (!allNormals) {
    // Corners without a normal get smooth normals over the triangles that use them.
    Mesh smooth = m;
    smooth.RecalculateNormals();
    for (std::size_t v = 0; v < m.normals.size(); ++v)
      if (!hasNormal[v]) m.normals[v] = smooth.normals[v];
  }
  for (char u : used) out.unusedPositions += u ? 0 : 1;
  m.RecalculateBounds();
  out.ok = true;
  return out;
}

}  // namespace qb::bake
