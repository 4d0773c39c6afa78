// 4x4 float matrix, column-major (m[col * 4 + row]) so it uploads to GL as is.
#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(const Vec3& t);
  static Mat4 Rotate(const Quat& q);
  static Mat4 Scale(const Vec3& s);
  static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
  // Left-handed perspective projection to GL clip space (camera looks down +z).
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(const Vec4& v) const;
  Vec3 MultiplyPoint(const Vec3& p) const;  // with perspective divide
  Vec3 MultiplyPoint3x4(const Vec3& p) const;
  Vec3 MultiplyVector(const Vec3& v) const;
  Mat4 Inverse() const;
  Mat4 Transposed() const;
};

}  // namespace qb
