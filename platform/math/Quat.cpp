/*
 * Creates, combines and interpolates rotations held as quaternions. The formulas assume unit
 * length, so most results are normalised on the way out, and degenerate input such as a zero axis
 * falls back to the identity. Angles are degrees at the interface and radians inside. A quaternion
 * and its negation are the same rotation, which the angle and slerp code has to allow for.
 */
#include "platform/math/Quat.h"

#include <cmath>

#include "platform/math/Mat4.h"
#include "platform/math/MathF.h"

namespace qb {

Quat Quat::AngleAxis(float deg, const Vec3& axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  // Quaternions store half the angle: 90 degrees about (0, 1, 0) gives y and w of about 0.7071.
  float h = deg * DEG2RAD * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied to a vector right to left: z first, then x, then y.
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
}

Vec3 Quat::operator*(const Vec3& v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::Normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-20f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Vec3 Quat::EulerAngles() const {
  // The y-x-z decomposition reads the entries of the rotation's matrix.
  const Mat4 m = Mat4::Rotate(Normalized());
  // Rounding can push the entry just past 1, where asin would return NaN.
  float sx = Clamp(-m.At(1, 2), -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.9999995f) {
    ex = std::asin(sx);
    // Both arguments carry the factor cos x, which is positive here and cancels out.
    ey = std::atan2(m.At(0, 2), m.At(2, 2));
    ez = std::atan2(m.At(1, 0), m.At(1, 1));
  } else {
    // Gimbal lock: only y - z (or y + z) is defined; put all of it in y.
    ex = sx > 0 ? PI * 0.5f : -PI * 0.5f;
    ez = 0.0f;
    // With x at 90 degrees, these entries are the sine and cosine of y - z, so y = 50, z = 20
    // comes back as y = 30, z = 0.
    ey = sx > 0 ? std::atan2(m.At(0, 1), m.At(0, 0)) : std::atan2(-m.At(0, 1), m.At(0, 0));
  }
  return {WrapDegrees360(ex * RAD2DEG), WrapDegrees360(ey * RAD2DEG), WrapDegrees360(ez * RAD2DEG)};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  // When up is zero or parallel to f it cannot fix the roll, so the shortest turn from forward is
  // used.
  if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vec3::Forward(), f);
  r = r.Normalized();
  Vec3 u = Vec3::Cross(f, r);
  // Columns r, u, f form the rotation matrix; convert to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is well away from zero, which keeps the
  // division stable. For the identity, trace is 3, s is 4 and w is 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-7f) return Identity();
  if (d <= -1.0f + 1e-7f) {
    // Opposite vectors have no unique axis, so any perpendicular one serves; the second choice
    // covers a lying along Right.
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    if (axis.SqrMagnitude() < 1e-8f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // Normalising (sin, 1 + cos) yields the half angle without trigonometry: at 90 degrees both
  // parts are 1 and become 0.7071.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
  float d = std::fabs(Dot(a, b));
  if (d > 1.0f) d = 1.0f;
  // Turns below roughly 0.16 degrees count as zero, so RotateTowards then snaps to its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b0, float t) {
  Quat b = b0;
  float d = Dot(a, b);
  if (d < 0.0f) {  // shortest arc
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations make sin(theta) tiny, so a straight blend replaces the division by it.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f || angle <= maxDegrees) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
  // turns away from the target.
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace qb
