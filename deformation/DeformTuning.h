// The authored deformation tuning of one level model, as the level list gives it; the
// model template copies it into the model's DeformationControl. The defaults are the
// component's own, so a level that leaves a value out gets what the component would.
#pragma once

#include <vector>

#include "deformation/DeformType.h"
#include "deformation/FalloffCurve.h"

namespace qb {

struct DeformTuning {
  // The deviance range (`_Deviance`): lower and upper bound, and the absolute limits that
  // its setters clamp into. Authored values are taken as they are, without clamping.
  float devianceMin = 0.0f;
  float devianceMax = 1.0f;
  float devianceAbsoluteMin = 0.0f;
  float devianceAbsoluteMax = 1.0f;
  float roughness = 0.2f;                      // `_Roughness`
  DeformType type = DeformType::LinearSphere;  // `_Type`; the loader rejects other values
  bool useRandom = true;                       // `_UseRandom` (Normals rule only)
  bool collideDeformed = true;                 // `_CollideDeformed`
  float timeTickRate = 0.15f;                  // `_timeTickRate`
  float brushSize = 0.3f;                      // `_brushSize`, model units
  float brushPower = 0.5f;                     // `_brushPower`
  // `_Curve`: the falloff keys (time, value, in and out tangent). No keys: 0 everywhere,
  // every touched vertex loses the full power.
  std::vector<FalloffCurve::Keyframe> falloff;
};

}  // namespace qb
