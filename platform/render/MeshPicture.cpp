/*
 * Rasterises a mesh into a square RGBA picture in three steps. The vertices are turned and fitted
 * to a grid finer than the picture, each triangle is filled with one shaded colour through a depth
 * buffer, and blocks of samples are averaged into pixels. Working storage belongs to the call, and
 * a mesh without vertices or a whole triangle gives a fully transparent picture.
 */
#include "platform/render/MeshPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/mesh/Mesh.h"

namespace qb {

namespace {

constexpr int SAMPLES = 2;        // per pixel along each axis
constexpr float MARGIN = 0.06f;   // of the side, left clear all round
constexpr float AMBIENT = 0.32f;  // the light's floor, so the side away from it still reads

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line ab p
// lies. For (0, 0), (4, 0), (0, 3) it is 12.
float Edge(float ax, float ay, float bx, float by, float px, float py) { return (bx - ax) * (py - ay) - (by - ay) * (px - ax); }

}  // namespace

SpritePixels DrawMeshPicture(const Mesh& mesh, const Quat& rotation, Color color, int size) {
  size = std::clamp(size, 8, 512);
  SpritePixels out;
  out.width = out.height = size;
  out.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
  const std::vector<Vec3>& v = mesh.vertices;
  const std::vector<int>& tris = mesh.triangles;
  if (v.empty() || tris.size() < 3) return out;

  std::vector<Vec3> p(v.size());
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // The bounds take in every vertex, even one no triangle uses, so a stray vertex shrinks or
    // shifts the picture.
    p[i] = rotation * v[i];
    x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x), y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
  }
  const int n = size * SAMPLES;
  const float extent = std::max({x1 - x0, y1 - y0, 1e-6f});
  // One scale for both axes keeps the proportions. At size 100, n is 200 and the longer side spans
  // 176 samples, leaving 12 samples, or 6 pixels, clear at each end. The floor on extent avoids
  // dividing by zero when all points coincide.
  const float scale = n * (1.0f - 2 * MARGIN) / extent;
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Sample space: x right, y down from the top row; depth grows away from the viewer.
  for (Vec3& q : p) q = {(q.x - cx) * scale + n * 0.5f, n * 0.5f - (q.y - cy) * scale, q.z};

  std::vector<float> depth(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), std::numeric_limits<float>::max());
  std::vector<Color> sample(depth.size(), Color{0, 0, 0, 0});
  const Vec3 light = Vec3{-0.45f, 0.6f, -0.66f}.Normalized();
  const bool painted = mesh.paint.size() == v.size();
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    const std::array<int, 3> ix{tris[t], tris[t + 1], tris[t + 2]};
    bool valid = true;
    for (int i : ix) valid = valid && i >= 0 && static_cast<std::size_t>(i) < v.size();
    if (!valid) continue;
    const Vec3 &a = p[static_cast<std::size_t>(ix[0])], &b = p[static_cast<std::size_t>(ix[1])],
               &c = p[static_cast<std::size_t>(ix[2])];
    const float area = Edge(a.x, a.y, b.x, b.y, c.x, c.y);
    // A triangle seen edge-on covers nothing, and its area is the divisor of the weights below.
    if (std::abs(area) < 1e-9f) continue;
    // The face's normal in the turned model, towards the viewer whichever way it winds.
    const Vec3 ra = rotation * v[static_cast<std::size_t>(ix[0])], rb = rotation * v[static_cast<std::size_t>(ix[1])],
               rc = rotation * v[static_cast<std::size_t>(ix[2])];
    // Computed from the turned vertices rather than p, where y is flipped and x and y are scaled
    // but z is not, which would skew the normal.
    Vec3 normal = Vec3::Cross(rb - ra, rc - ra).Normalized();
    if (normal.z > 0) normal = normal * -1.0f;
    // light points towards the light source. A dot product of 0.5 gives 0.32 + 0.68 * 0.5 = 0.66.
    const float lit = AMBIENT + (1.0f - AMBIENT) * std::max(0.0f, Vec3::Dot(normal, light));
    Color base = color;
    if (painted) {
      const Color &pa = mesh.paint[static_cast<std::size_t>(ix[0])], &pb = mesh.paint[static_cast<std::size_t>(ix[1])],
                  &pc = mesh.paint[static_cast<std::size_t>(ix[2])];
      base = {(pa.r + pb.r + pc.r) / 3, (pa.g + pb.g + pc.g) / 3, (pa.b + pb.b + pc.b) / 3, 1.0f};
    }
    const Color shaded{std::min(1.0f, base.r * lit), std::min(1.0f, base.g * lit), std::min(1.0f, base.b * lit), 1.0f};
    const int sx0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int sx1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int sy0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int sy1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = sy0; y <= sy1; ++y)
      for (int x = sx0; x <= sx1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Dividing by the signed area makes the weights positive inside the triangle for either
        // winding, so back faces are filled too and depth decides what shows.
        const float w0 = Edge(b.x, b.y, c.x, c.y, px, py) / area, w1 = Edge(c.x, c.y, a.x, a.y, px, py) / area;
        const float w2 = 1.0f - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x);
        // At equal depth the triangle drawn first stays.
        if (z >= depth[at]) continue;
        depth[at] = z;
        sample[at] = shaded;
      }
  }
  // Each pixel the mean of its samples, colour weighted by coverage (straight alpha out).
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, alpha = 0;
      for (int sy = 0; sy < SAMPLES; ++sy)
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const Color& s = sample[static_cast<std::size_t>(y * SAMPLES + sy) * static_cast<std::size_t>(n) +
                                  static_cast<std::size_t>(x * SAMPLES + sx)];
          r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, alpha += s.a;
        }
      std::uint8_t* o =
          &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
      if (alpha <= 0) continue;
      auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
      // Colour is divided by the summed alpha, so a partly covered edge pixel is not darkened.
      // With three of four samples covered, colour is the mean of those three and alpha is 0.75,
      // stored as 191.
      o[0] = byte(r / alpha), o[1] = byte(g / alpha), o[2] = byte(b / alpha), o[3] = byte(alpha / (SAMPLES * SAMPLES));
    }
  return out;
}

}  // namespace qb
