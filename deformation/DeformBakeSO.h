// The bake asset of one model: its source mesh, the welded groups (vertex indices with
// exactly equal positions) and the vertex mask read from a mask texture. `Bake` is the
// authoring step (tools/bake runs it; the game never does); at run time the asset only
// unpacks the stored groups into the mate lookup and hands out mesh copies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deformation/IntArray.h"
#include "deformation/WieldedLookup.h"
#include "platform/core/Result.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Texture2D.h"

namespace qb {

class DeformBakeSO {
 public:
  using LogFn = std::function<void(const std::string& line)>;

  // --- stored with the asset ---
  std::vector<float> _VertexMask;
  std::vector<IntArray> _VertexWieldRaw;
  // --- run time only: absent until unpacked; shared read-only by every level object
  mutable std::shared_ptr<const WieldedLookup> _Wielded2;
  // --- authored ---
  std::shared_ptr<const qb::Mesh> _Mesh;
  std::shared_ptr<const Texture2D> _Texture;  // optional

  struct BakeReport {
    int vertexCount = 0;
    int groupCount = 0;
    int clampedVertices = 0;  // uvs that addressed a pixel outside the mask image
  };

  // The authoring step: regroups, unpacks and reads the mask; logs
  // "[DeformBakeSO] Vertexes from n to groups (n - groups wielded)". A uv that
  // addresses a pixel outside the image reads the nearest edge pixel (counted).
  // Fails, with nothing changed, without a mesh, or with a mask texture that has no
  // pixels or no uv for every vertex.
  Result<BakeReport> Bake(const LogFn& log = {});
  // Rebuilds `_Wielded2` from `_VertexWieldRaw`.
  void UnpackWielded() const;
  // `_Wielded2`, unpacking first when it is absent.
  const std::shared_ptr<const WieldedLookup>& _Wielded() const;
  // A new, independent copy of the source mesh (positions, normals, uv, colours,
  // triangles, bounds) on every call; null without a source mesh.
  std::shared_ptr<qb::Mesh> Mesh() const;
  // What loading an asset does once its fields are read.
  void OnLoaded() const;

  // The pixel that `Vertex2UV` gives for a uv: nearest integer, halves to even;
  // `clamped` tells whether it had to be moved into the image.
  static void Vertex2UV(Vec2 uv, int width, int height, int& x, int& y, bool& clamped);
};

}  // namespace qb
