// An authored float range with absolute limits: the crumple's deviance range. The
// setters clamp into the limits; authored values are stored as they are.
#pragma once

#include <cstdint>

#include "platform/math/Vec2.h"

namespace qb {

class Random;

class MinMaxFloat {
 public:
  // Plain serializable fields, read by the content loaders as authored.
  float _Min = 0.0f;
  float _Max = 0.0f;
  float _AbsoluteMin = 0.0f;
  float _AbsoluteMax = 0.0f;
  std::int32_t id = 0;  // a random identifier; nothing reads it

  // 0, 1 and limits 0, 1.
  MinMaxFloat();
  // Stores min and max, then sets AbsoluteMin and then AbsoluteMax through their
  // setters. The first setter runs while the absolute maximum is still 0, so min ends
  // clamped into [absoluteMin, 0]: kept as the design has it, since authored ranges are
  // stored field by field and never pass through here.
  MinMaxFloat(float min, float max, float absoluteMin, float absoluteMax);

  float Min() const { return _Min; }
  void SetMin(float x);
  float Max() const { return _Max; }
  void SetMax(float x);
  float AbsoluteMin() const { return _AbsoluteMin; }
  void SetAbsoluteMin(float x);
  float AbsoluteMax() const { return _AbsoluteMax; }
  void SetAbsoluteMax(float x);

  Vec2 vector2() const { return {Min(), Max()}; }
  float Size() const { return Max() - Min(); }
  float Center() const { return (Max() + Min()) * 0.5f; }
  // Uniform in [Min, Max], both ends included.
  float Random(qb::Random& random) const;
};

}  // namespace qb
