// OBJ and MTL through tinyobjloader; our own checks of every index it hands back, and
// the material colour of every corner.
#include "tools/import/SourceModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <unordered_map>

#include <tiny_obj_loader.h>

#include "tools/import/TextureColors.h"

namespace qb::import {

namespace {

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

// Exact coordinates as a key; -0 and +0 are the same place, as they are to the bake.
std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> PositionKey(float x, float y, float z) {
  auto bits = [](float f) {
    if (f == 0.0f) f = 0.0f;
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  return {bits(x), bits(y), bits(z)};
}

struct MaterialLook {
  Color diffuse = Color(0.8f, 0.8f, 0.8f, 1);
  const TextureColors* texture = nullptr;
};

}  // namespace

SourceRead ReadSourceModel(const std::string& path) {
  SourceRead out;
  {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      out.error = "cannot open the model file";
      return out;
    }
  }
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  config.vertex_color = false;
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(path, config)) {
    out.error = "not a readable OBJ model (" + (reader.Error().empty() ? std::string("parse failed") : Trimmed(reader.Error())) + ")";
    return out;
  }
  // The reader's warnings run over several lines; a message is one.
  std::string warning = Trimmed(reader.Warning());
  for (std::size_t at = warning.find('\n'); at != std::string::npos; at = warning.find('\n', at)) warning.replace(at, 1, "; ");
  // The reader skips what it cannot find and only warns: a model without its materials
  // or with faces left out is not the model its author made.
  if (warning.find("invalid") != std::string::npos) {
    out.error = "the model names vertices that do not exist (" + warning + ")";
    return out;
  }
  if (warning.find("Material file") != std::string::npos || warning.find("Failed to load material") != std::string::npos) {
    out.error = "its material library cannot be read (" + warning + ")";
    return out;
  }
  if (warning.find("not found in .mtl") != std::string::npos) {
    out.error = "a face uses a material that its library does not define (" + warning + ")";
    return out;
  }
  if (!reader.Error().empty() && reader.Error().find("material") != std::string::npos) {
    out.error = "its material library is not valid (" + Trimmed(reader.Error()) + ")";
    return out;
  }

  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const std::vector<tinyobj::material_t>& materials = reader.GetMaterials();
  const std::size_t nv = attrib.vertices.size() / 3, nt = attrib.texcoords.size() / 2;
  out.model.sourcePositionCount = static_cast<int>(nv);
  out.model.materialCount = static_cast<int>(materials.size());

  for (float c : attrib.vertices)
    if (!std::isfinite(c)) {
      out.error = "a position has a coordinate that is not a finite number";
      return out;
    }
  for (float c : attrib.texcoords)
    if (!std::isfinite(c)) {
      out.error = "a uv has a coordinate that is not a finite number";
      return out;
    }

  // Textures are named relative to the model's folder.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::map<std::string, TextureColors> textures;
  std::vector<MaterialLook> looks(materials.size());
  for (std::size_t m = 0; m < materials.size(); ++m) {
    const tinyobj::material_t& mat = materials[m];
    if (!mat.diffuse_texname.empty()) {
      auto [it, added] = textures.try_emplace(mat.diffuse_texname);
      if (added) {
        std::string name = mat.diffuse_texname;
        for (char& ch : name)
          if (ch == '\\') ch = '/';
        const std::string problem = it->second.Load((folder / name).string());
        if (!problem.empty()) {
          out.error = "material \"" + mat.name + "\": texture " + mat.diffuse_texname + ": " + problem;
          return out;
        }
      }
      // A texture stands for the material's colour: exporters leave a placeholder grey
      // in Kd beside it that would only darken the picture.
      looks[m].texture = &it->second;
      ++out.model.texturedMaterialCount;
    }
    looks[m].diffuse = Color(std::clamp(mat.diffuse[0], 0.0f, 1.0f), std::clamp(mat.diffuse[1], 0.0f, 1.0f),
                             std::clamp(mat.diffuse[2], 0.0f, 1.0f), 1);
  }

  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, int> positionOf;
  std::unordered_map<int, int> canonical;  // "v" index -> distinct position
  std::size_t faceNumber = 0;
  for (const tinyobj::shape_t& shape : reader.GetShapes()) {
    std::size_t k = 0;
    for (std::size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f, ++faceNumber) {
      const std::size_t corners = shape.mesh.num_face_vertices[f];
      const std::string where =
          "face " + std::to_string(faceNumber + 1) + (shape.name.empty() ? std::string() : " (in \"" + shape.name + "\")");
      if (corners != 3) {
        out.error = where + " has " + std::to_string(corners) + " corners after triangulation";
        return out;
      }
      const int materialId = f < shape.mesh.material_ids.size() ? shape.mesh.material_ids[f] : -1;
      const MaterialLook look =
          materialId >= 0 && static_cast<std::size_t>(materialId) < looks.size() ? looks[static_cast<std::size_t>(materialId)] : MaterialLook{};
      for (std::size_t c = 0; c < 3; ++c) {
        const tinyobj::index_t& idx = shape.mesh.indices[k + c];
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
        auto [cit, fresh] = canonical.try_emplace(idx.vertex_index, 0);
        if (fresh) {
          const std::size_t p = static_cast<std::size_t>(idx.vertex_index);
          const Vec3 pos{attrib.vertices[3 * p], attrib.vertices[3 * p + 1], attrib.vertices[3 * p + 2]};
          auto [pit, added] = positionOf.try_emplace(PositionKey(pos.x, pos.y, pos.z), static_cast<int>(out.model.positions.size()));
          if (added) out.model.positions.push_back(pos);
          cit->second = pit->second;
        }
        SourceCorner corner;
        corner.position = cit->second;
        if (idx.texcoord_index >= 0) {
          const std::size_t t = static_cast<std::size_t>(idx.texcoord_index);
          corner.uv = {attrib.texcoords[2 * t], attrib.texcoords[2 * t + 1]};
          corner.hasUv = true;
        }
        corner.color = look.texture && corner.hasUv ? look.texture->At(corner.uv) : look.diffuse;
        out.model.corners.push_back(corner);
      }
      k += 3;
    }
  }
  if (out.model.corners.empty()) {
    out.error = nv == 0 ? "the model has no vertices and no faces" : "the model has no triangles (no faces with three or more corners)";
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace qb::import
