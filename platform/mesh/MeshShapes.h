// Procedural meshes with the seams real models have: a 24-vertex cube (four vertices a
// face), a UV sphere whose seam column and poles are split vertices at exactly equal
// positions, and a way to put several pieces into one mesh. Used by tests, benchmarks
// and the model generator; all with normals and uv channel 0.
#pragma once

#include "platform/mesh/Mesh.h"

namespace qb {

class MeshShapes {
 public:
  static Mesh Triangle();
  static Mesh Cube24(const Vec3& center = {}, float half = 0.5f);
  // (rings + 1) * (segments + 1) vertices; rings >= 2, segments >= 3.
  static Mesh UvSphere(int rings, int segments, float radius = 1.0f, const Vec3& center = {});
  // A UV sphere with about the given number of vertices.
  static Mesh SphereWithVertices(int vertexCount, float radius = 1.0f);
  // b's vertices follow a's; b's triangle indices are shifted accordingly.
  static Mesh Merge(const Mesh& a, const Mesh& b);
};

}  // namespace qb
