// The deviance range's setters, in the order the design gives them.
#include "common/MinMaxFloat.h"

#include "common/NewGuidHash.h"
#include "platform/core/Random.h"
#include "platform/math/MathF.h"

namespace qb {

MinMaxFloat::MinMaxFloat() : _Min(0.0f), _Max(1.0f), _AbsoluteMin(0.0f), _AbsoluteMax(1.0f), id(NewGuidHash()) {}

MinMaxFloat::MinMaxFloat(float min, float max, float absoluteMin, float absoluteMax) {
  _Min = min;
  _Max = max;
  // With (0.2, 0.8, 0, 1), _Min becomes 0 here because _AbsoluteMax is still 0; _Max then stays
  // 0.8.
  SetAbsoluteMin(absoluteMin);
  SetAbsoluteMax(absoluteMax);
  id = NewGuidHash();
}

// Clamps to the limits only, not against _Max, so Min can end up above Max.
void MinMaxFloat::SetMin(float x) { _Min = Clamp(x, _AbsoluteMin, _AbsoluteMax); }
void MinMaxFloat::SetMax(float x) { _Max = Clamp(x, _AbsoluteMin, _AbsoluteMax); }

// Re-clamps _Min alone; _Max keeps its value even if it now lies below x.
void MinMaxFloat::SetAbsoluteMin(float x) {
  _AbsoluteMin = x;
  _Min = Clamp(_Min, x, _AbsoluteMax);
}

void MinMaxFloat::SetAbsoluteMax(float x) {
  _AbsoluteMax = x;
  _Max = Clamp(_Max, _AbsoluteMin, x);
}

float MinMaxFloat::Random(qb::Random& random) const { return random.Range(Min(), Max()); }

}  // namespace qb
