// Three-component float vector in the game's left-handed space (+x right, +y up, +z forward).
#pragma once

#include <cmath>

namespace qb {

// Value arithmetic for positions and directions, with helpers for lengths, angles, blending and
// stepping. Most results come back as new vectors; the compound assignments and the writable index
// change an object in place. Normalized and Angle give zero for lengths too small to divide by,
// whereas plain division has no such guard.
struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(const Vec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Exact comparison: +0 equals -0, no tolerance.
  constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }

  // An index other than 0 or 1 reaches z; there is no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }

  // Unit vector, or the zero vector when the length is at most 0.00001.
  Vec3 Normalized() const {
    float m = Magnitude();
    // The test also fails for a NaN length, which therefore gives the zero vector.
    return m > 0.00001f ? *this / m : Vec3{};
  }

  static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: Cross(Right, Up) is (0, 0, 1), which is Forward, and swapping the arguments
  // flips the sign.
  static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
  static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  // A comparison with NaN is false, so where either component is NaN the one from b is taken.
  static constexpr Vec3 Min(const Vec3& a, const Vec3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vec3 Max(const Vec3& a, const Vec3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // Angle between two directions in degrees.
  static float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float d = Dot(a, b) / denom;
    // Rounding can leave the cosine of parallel vectors just outside [-1, 1], where acos would
    // return NaN.
    d = d < -1 ? -1 : (d > 1 ? 1 : d);
    return std::acos(d) * (180.0f / 3.14159265358979323846f);
  }
  // Moves current towards target by at most maxDistance along the straight line,
  // landing exactly on target when it is closer.
  static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float sq = d.SqrMagnitude();
    // The sign test keeps a negative maxDistance from passing once squared; such a step moves away
    // from target instead. Equal points return here, before the division by dist.
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) return target;
    float dist = std::sqrt(sq);
    // From (0, 0, 0) to (3, 4, 0) with maxDistance 2, dist is 5, the direction is (0.6, 0.8, 0)
    // and the result (1.2, 1.6, 0).
    return current + d / dist * maxDistance;
  }
};

inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

}  // namespace qb
