// A downloaded model as the import step sees it: its distinct positions and its
// triangles, each corner carrying the colour its material gives it there (the diffuse
// colour, or the diffuse texture's colour at the corner's uv) and that uv.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb::import {

struct SourceCorner {
  int position = 0;  // index into SourceModel::positions
  Color color;
  Vec2 uv;
  bool hasUv = false;
};

struct SourceModel {
  // Distinct positions, as read (OBJ axes: right-handed, +y up). Two "v" lines with the
  // same coordinates share one entry, so faces that meet there stay welded.
  std::vector<Vec3> positions;
  std::vector<SourceCorner> corners;  // three per triangle
  int materialCount = 0;
  int texturedMaterialCount = 0;
  int sourcePositionCount = 0;  // "v" lines in the file
};

// The model, or what is wrong with it, without the file name.
using SourceRead = Result<SourceModel>;

// Reads an OBJ and the material library it names. A material without a library, a
// missing texture or a face naming data the file does not have is an error.
SourceRead ReadSourceModel(const std::string& path);

}  // namespace qb::import
