// Turns a downloaded model into one of the game's: material colours baked into vertex
// colours, normals split at creases, centred on its bounds and scaled to a fixed
// radius, and simplified to a vertex budget. Positions stay exactly equal wherever
// faces meet, because the welded-vertex bake groups vertices by exact position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
#include "tools/import/SourceModel.h"

namespace qb::import {

struct ImportOptions {
  // Bounding-sphere radius about the bounds centre. Every model gets the same size, so
  // one brush size means the same patch on every level.
  float radius = 1.0f;
  // Above this many vertices the model is simplified; 0 never simplifies. The crumple
  // and the brush want enough vertices to look soft; the phone wants few.
  int maxVertices = 8000;
  // Below this many vertices every triangle is split into four, as often as it takes
  // and the budget allows; 0 never splits.
  int minVertices = 2000;
  float creaseDegrees = 50.0f;
  bool keepUv = false;  // only a model with a vertex mask reads its uv
  // Turns applied before centring, in degrees: about +y (to face the camera), then
  // about +x (to stand a model up that was made lying down).
  float turnDegrees = 0.0f;
  float tiltDegrees = 0.0f;
};

struct ImportedMesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<Vec2> uv;                // empty unless kept
  std::vector<std::uint32_t> indices;  // three per triangle

  int DistinctPositions() const;
};

struct ImportedModel {
  ImportedMesh mesh;
  int verticesBeforeSimplify = 0;
  int trianglesBeforeSimplify = 0;
  bool simplified = false;
  int subdivisions = 0;
  bool budgetReached = true;  // false: the simplifier stopped above the budget
  int droppedTriangles = 0;   // collapsed triangles (two corners at one position)
};

// The model, or what is wrong with it, without the file name.
using ImportResult = Result<ImportedModel>;

ImportResult ImportModel(const SourceModel& source, const ImportOptions& options);

}  // namespace qb::import
