// OBJ and MTL through the tools' shared reader (every index checked), and the material
// colour of every corner.
#include "tools/import/SourceModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

#include "tools/common/ObjFile.h"
#include "tools/import/TextureColors.h"

namespace qb::import {

namespace {

// Exact coordinates as a key; -0 and +0 are the same place, as they are to the bake.
std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> PositionKey(float x, float y, float z) {
  auto bits = [](float f) {
    // -0 compares equal to 0 but has its sign bit set, so it is replaced by +0 before the bits are
    // taken; otherwise the two would give different keys.
    if (f == 0.0f) f = 0.0f;
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  return {bits(x), bits(y), bits(z)};
}

// The defaults are what a face without a material gets. The texture pointer owns nothing: it
// points into the `textures` map of ReadSourceModel.
struct MaterialLook {
  Color diffuse = Color(0.8f, 0.8f, 0.8f, 1);
  const TextureColors* texture = nullptr;
};

}  // namespace

// Works in three stages: parse and reject material problems, build one look per material, then
// walk the triangles to merge positions and colour the corners. The first problem found ends the
// read, so a caller never gets a partial model.
SourceRead ReadSourceModel(const std::string& path) {
  tinyobj::ObjReader reader;
  std::string warning;
  if (Result<void> parsed = tools::ParseObj(path, false, reader, warning); !parsed) return Fail(parsed.Error());
  // The reader skips what it cannot find and only warns: a model without its materials
  // is not the model its author made.
  if (warning.find("Material file") != std::string::npos || warning.find("Failed to load material") != std::string::npos) {
    return Fail("its material library cannot be read (" + warning + ")");
  }
  // These tests match the reader's message text, so a change in its wording would let such a model
  // through with default colours.
  if (warning.find("not found in .mtl") != std::string::npos) {
    return Fail("a face uses a material that its library does not define (" + warning + ")");
  }
  if (!reader.Error().empty() && reader.Error().find("material") != std::string::npos) {
    return Fail("its material library is not valid (" + tools::OneLine(reader.Error()) + ")");
  }

  const tinyobj::attrib_t& attrib = reader.GetAttrib();
  const std::vector<tinyobj::material_t>& materials = reader.GetMaterials();
  SourceModel model;
  model.sourcePositionCount = static_cast<int>(attrib.vertices.size() / 3);
  model.materialCount = static_cast<int>(materials.size());

  // Covers every listed position, including those no face uses, before any is turned into a key.
  for (float c : attrib.vertices)
    if (!std::isfinite(c)) {
      return Fail("a position has a coordinate that is not a finite number");
    }
  for (float c : attrib.texcoords)
    if (!std::isfinite(c)) {
      return Fail("a uv has a coordinate that is not a finite number");
    }

  // Textures are named relative to the model's folder.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A std::map keeps its values in place as entries are added, so the pointers kept in `looks`
  // stay valid until the function returns. An unordered container of values held in a vector would
  // not give that.
  std::map<std::string, TextureColors> textures;
  std::vector<MaterialLook> looks(materials.size());
  for (std::size_t m = 0; m < materials.size(); ++m) {
    const tinyobj::material_t& mat = materials[m];
    if (!mat.diffuse_texname.empty()) {
      // Materials that name the same image share one entry, and only the first of them loads it.
      auto [it, added] = textures.try_emplace(mat.diffuse_texname);
      if (added) {
        std::string name = mat.diffuse_texname;
        // Backslashes from Windows exporters become slashes for the path; the map key and the
        // error message keep the name as the library spells it.
        for (char& ch : name)
          if (ch == '\\') ch = '/';
        if (Result<void> loaded = it->second.Load((folder / name).string()); !loaded)
          return Fail("material \"" + mat.name + "\": texture " + mat.diffuse_texname + ": " + loaded.Error());
      }
      // A texture stands for the material's colour: exporters leave a placeholder grey
      // in Kd beside it that would only darken the picture.
      looks[m].texture = &it->second;
      // Counts materials, not images: two materials sharing one picture add two.
      ++model.texturedMaterialCount;
    }
    // Filled in for textured materials too, because a corner without a uv falls back to it.
    looks[m].diffuse = Color(std::clamp(mat.diffuse[0], 0.0f, 1.0f), std::clamp(mat.diffuse[1], 0.0f, 1.0f),
                             std::clamp(mat.diffuse[2], 0.0f, 1.0f), 1);
  }

  // Exact coordinates -> index in model.positions, shared by all "v" lines at that place.
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, int> positionOf;
  std::unordered_map<int, int> canonical;  // "v" index -> distinct position
  Result<void> walked = tools::ForEachTriangle(reader, [&](const tools::ObjTriangle& triangle) -> Result<void> {
    const std::vector<int>& materialIds = triangle.shape.mesh.material_ids;
    // -1 stands for no material. It fails the range test below and so gives the default look.
    const int materialId = triangle.face < materialIds.size() ? materialIds[triangle.face] : -1;
    const MaterialLook look = materialId >= 0 && static_cast<std::size_t>(materialId) < looks.size()
                                  ? looks[static_cast<std::size_t>(materialId)]
                                  : MaterialLook{};
    for (std::size_t c = 0; c < 3; ++c) {
      const tinyobj::index_t& idx = triangle.corners[c];
      // The 0 is a placeholder, overwritten below before it is read. Later corners with the same
      // "v" index skip the coordinate lookup.
      auto [cit, fresh] = canonical.try_emplace(idx.vertex_index, 0);
      if (fresh) {
        const std::size_t p = static_cast<std::size_t>(idx.vertex_index);
        const Vec3 pos{attrib.vertices[3 * p], attrib.vertices[3 * p + 1], attrib.vertices[3 * p + 2]};
        // With "v" lines (0,0,0), (1,0,0) and (-0,0,0) used in that order, the third finds the
        // first one's key: it maps to position 0 and the list stays at two entries. Positions that
        // no face uses never enter the list.
        auto [pit, added] = positionOf.try_emplace(PositionKey(pos.x, pos.y, pos.z), static_cast<int>(model.positions.size()));
        if (added) model.positions.push_back(pos);
        cit->second = pit->second;
      }
      SourceCorner corner;
      corner.position = cit->second;
      // The index is negative when the face gives this corner no uv.
      if (idx.texcoord_index >= 0) {
        const std::size_t t = static_cast<std::size_t>(idx.texcoord_index);
        corner.uv = {attrib.texcoords[2 * t], attrib.texcoords[2 * t + 1]};
        corner.hasUv = true;
      }
      corner.color = look.texture && corner.hasUv ? look.texture->At(corner.uv) : look.diffuse;
      model.corners.push_back(corner);
    }
    return {};
  });
  if (!walked) return Fail(walked.Error());
  return model;
}

}  // namespace qb::import
