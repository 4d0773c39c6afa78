// Unit quaternion rotations with the game's conventions: left-handed axes, degrees,
// Euler angles applied z, then x, then y, and read back in [0, 360).
#pragma once

#include "platform/math/Vec3.h"

namespace qb {

struct Quat {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  // Turns z degrees about z, then x about x, then y about y.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
  static Quat AngleAxis(float deg, const Vec3& axis);
  // Rotation taking local +z onto forward with local +y as close to up as possible;
  // identity for a zero forward.
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
  static Quat FromToRotation(const Vec3& from, const Vec3& to);
  static constexpr float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(const Quat& a, const Quat& b);
  // Shortest-arc spherical interpolation, t clamped to [0, 1].
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
  // Turns from towards to by at most maxDegrees, landing exactly on to when closer.
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
  static Quat Inverse(const Quat& q) { return {-q.x, -q.y, -q.z, q.w}; }

  // Euler angles (x, y, z), each in [0, 360).
  Vec3 EulerAngles() const;
  Quat Normalized() const;

  Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z, w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(const Vec3& v) const;
  constexpr bool operator==(const Quat& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  constexpr bool operator!=(const Quat& o) const { return !(*this == o); }
};

}  // namespace qb
