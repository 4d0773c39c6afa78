/*
 * Builds a glow from ordinary scene parts: a child node scaled by the radius, a two-triangle
 * square as its mesh, and a material flagged as glow.
 */
#include "platform/render/Glow.h"

#include "platform/core/Node.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"

namespace qb {

std::shared_ptr<Mesh> GlowQuad() {
  auto m = std::make_shared<Mesh>();
  m->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  // Both triangles wind so that their edge cross product points along -z, as the normals do.
  m->triangles = {0, 2, 1, 0, 3, 2};
  m->RecalculateBounds();
  return m;
}

Node& AddGlow(Node& parent, const char* name, float radius, Color color) {
  Node& n = parent.CreateChild(name);
  n.SetLocalScale({radius, radius, radius});
  n.AddComponent<MeshFilter>().mesh = GlowQuad();
  Material m;
  m.name = name;
  m.color = color;
  m.glow = true;
  n.AddComponent<MeshRenderer>().material = m;
  return n;
}

}  // namespace qb
