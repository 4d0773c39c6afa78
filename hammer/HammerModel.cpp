/*
 * Generates capped cylinder meshes and assembles them into hammer parts. The constructor makes the
 * four meshes once from the shape's measures, and each Build call adds child nodes that point at
 * them, with a material made per part. Changing a mesh in place would therefore change every skin
 * already built from this model.
 */
#include "hammer/HammerModel.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/math/MathF.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"

namespace qb {

namespace {

void AddPart(Node& parent, const char* name, const std::shared_ptr<Mesh>& mesh, Vec3 position, Vec3 euler, Color color) {
  Node& n = parent.CreateChild(name);
  n.SetLocalPosition(position);
  n.SetLocalEulerAngles(euler);
  n.AddComponent<MeshFilter>().mesh = mesh;
  Material m;
  m.name = name;
  m.color = color;
  n.AddComponent<MeshRenderer>().material = m;
}

}  // namespace

HammerModel::HammerModel(const HammerShape& shape) : _shape(shape) {
  _head = Cylinder(shape.headRadius, shape.headLength, shape.sides);
  // Slightly wider than the head, so the ring stands out from its surface instead of being buried:
  // 0.162 against 0.15 by default.
  _ring = Cylinder(shape.headRadius * 1.08f, shape.headLength * 0.09f, shape.sides);
  _handle = Cylinder(shape.handleRadius, shape.handleLength, shape.sides);
  _grip = Cylinder(shape.handleRadius * 1.35f, shape.handleLength * 0.34f, shape.sides);
}

std::shared_ptr<Mesh> HammerModel::Cylinder(float radius, float length, int sides) {
  auto m = std::make_shared<Mesh>();
  // Fewer than three sides would enclose no volume, so the count is raised to three.
  const int n = sides < 3 ? 3 : sides;
  // The side: a ring at each end, smooth normals pointing outwards.
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < n; ++i) {
      float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(n);
      Vec3 out{std::cos(a), 0.0f, std::sin(a)};
      m->vertices.push_back({out.x * radius, ring == 0 ? 0.0f : length, out.z * radius});
      m->normals.push_back(out);
    }
  for (int i = 0; i < n; ++i) {
    // Vertex i lies on the lower ring and i + n above it. The modulo closes the seam: with 16
    // sides the last quad joins 15 and 31 to 0 and 16.
    int a = i, b = (i + 1) % n;
    // Wound clockwise seen from outside: the engine's left-handed front faces.
    m->triangles.insert(m->triangles.end(), {a, b + n, b, a, a + n, b + n});
  }
  // The caps: their own vertices, so their normals stay flat.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? 0.0f : length;
    Vec3 normal{0.0f, cap == 0 ? -1.0f : 1.0f, 0.0f};
    // Read before the push, so it is the index of the centre vertex; the rim follows from centre +
    // 1.
    int centre = m->VertexCount();
    m->vertices.push_back({0.0f, y, 0.0f});
    m->normals.push_back(normal);
    for (int i = 0; i < n; ++i) {
      float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(n);
      m->vertices.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
      m->normals.push_back(normal);
    }
    for (int i = 0; i < n; ++i) {
      // The two caps face opposite ways, so their triangles take a and b in opposite order.
      int a = centre + 1 + i, b = centre + 1 + (i + 1) % n;
      if (cap == 0) {
        m->triangles.insert(m->triangles.end(), {centre, a, b});
      } else {
        m->triangles.insert(m->triangles.end(), {centre, b, a});
      }
    }
  }
  m->uv.assign(m->vertices.size(), Vec2{});
  m->RecalculateBounds();
  return m;
}

Vec3 HammerModel::GripPoint() const { return {0.0f, _shape.headLength * 0.5f, _shape.headRadius * 0.8f + _shape.handleLength}; }

void HammerModel::Build(Node& skin, const HammerSkinLook& look) const {
  const HammerShape& s = _shape;
  AddPart(skin, "Head", _head, {}, {}, look.head);
  // The rings span 0.12 to 0.21 and 0.79 to 0.88 of the head's length, equally far from both ends.
  AddPart(skin, "RingFace", _ring, {0.0f, s.headLength * 0.12f, 0.0f}, {}, look.band);
  AddPart(skin, "RingBack", _ring, {0.0f, s.headLength * 0.79f, 0.0f}, {}, look.band);
  // The handle starts inside the head so no gap shows where they meet.
  const float handleStart = s.headRadius * 0.8f;
  // Cylinders run along +y; the quarter turn about x lays this one along +z.
  AddPart(skin, "Handle", _handle, {0.0f, s.headLength * 0.5f, handleStart}, {90.0f, 0.0f, 0.0f}, look.handle);
  // Starting at 0.66 of the handle with a length of 0.34, the grip ends flush with it, at the z
  // that GripPoint() returns (1.22 by default).
  AddPart(skin, "Grip", _grip, {0.0f, s.headLength * 0.5f, handleStart + s.handleLength * 0.66f}, {90.0f, 0.0f, 0.0f}, look.band);
}

}  // namespace qb
