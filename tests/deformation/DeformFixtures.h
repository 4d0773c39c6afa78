// Shared fixtures of the deformation tests: the table of meshes the fast and
// straightforward forms are compared on, bake assets made from them, and a scene
// holding one deformable object.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "deformation/BakeAssetFile.h"
#include "deformation/DeformBakeSO.h"
#include "deformation/DeformationControl.h"
#include "platform/core/Engine.h"
#include "platform/mesh/Mesh.h"

namespace qb::test {

struct NamedMesh {
  std::string name;
  Mesh mesh;
};

// One triangle, a 24-vertex cube, a UV sphere with seams, two separate pieces, a model
// with repeated neighbours (fans, a triangle naming a vertex twice, a duplicated
// triangle), and a lumpy 5,000-vertex sphere.
std::vector<NamedMesh> CrumpleMeshes();
Mesh RepeatedNeighbours();

std::shared_ptr<DeformBakeSO> BakeOf(const Mesh& mesh);

// The asset's bytes, or none when it cannot be encoded (which every read refuses).
inline std::vector<unsigned char> BytesOf(const DeformBakeSO& asset) {
  Result<std::vector<unsigned char>> encoded = EncodeBakeAsset(asset);
  return encoded ? std::move(encoded).Value() : std::vector<unsigned char>{};
}

// A node with mesh slot, collider and deformable object, started by one frame.
struct DeformScene {
  Engine engine;
  Node* node = nullptr;
  DeformationControl* deform = nullptr;
  explicit DeformScene(std::shared_ptr<const DeformBakeSO> bake, std::uint32_t seed = 1,
                       void (*tune)(DeformationControl&) = nullptr);
};

inline bool SameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0);
}
inline bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}
inline bool SameBits(const std::vector<Color>& a, const std::vector<Color>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Color)) == 0);
}

}  // namespace qb::test
