// The deformable object on every level model: takes a private copy of the model's mesh
// from its bake asset, crumples it before its first frame, and lets hammer strikes
// move vertices back towards the true shape (RestorePoint), reporting the restored
// fraction. RevealOriginalMesh swaps in the intact model when the word is solved.
//
// The crumple and the brush each come in two forms that give bit-identical results:
// the fast one the game uses (precomputed adjacency; only what a strike changes is
// recomputed and re-uploaded) and the straightforward one, kept as the reference
// that tests and benchmarks compare against.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/MinMaxFloat.h"
#include "deformation/DeformBakeSO.h"
#include "deformation/DeformType.h"
#include "deformation/FalloffCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
#include "platform/mesh/Mesh.h"

namespace qb {

class MeshFilter;
class MeshCollider;
class DeformWalk;
class BrushGrid;

class DeformationControl : public Component {
 public:
  DeformationControl();
  ~DeformationControl() override;

  // --- authored ---
  ObjectTemplate _originalMesh;
  MinMaxFloat _Deviance;
  FalloffCurve _Curve;
  float _Roughness = 0.2f;
  DeformType _Type = DeformType::LinearSphere;
  std::shared_ptr<const DeformBakeSO> _DeformBake;
  bool _UseRandom = true;
  bool _CollideDeformed = true;
  float _timeTickRate = 0.15f;
  float _brushSize = 0.3f;
  float _brushPower = 0.5f;

  // --- working state ---
  MeshFilter* _MeshFilter = nullptr;
  std::shared_ptr<Mesh> _Mesh;
  MeshCollider* _MeshCollider = nullptr;
  std::vector<Vec3> _BaseVertexes;
  std::vector<Vec3> _MaxVertexes;
  std::vector<Vec3> _CurrVertexes;
  std::vector<Vec3> _Normals;
  std::vector<float> _Offset;
  std::vector<Color> _Colors;
  std::vector<int> _Tris;
  std::vector<std::vector<int>> _WieldedVertex;  // kept empty: nothing reads it
  std::shared_ptr<const WieldedLookup> _Wielded2;

  Event<float> onRestore;
  Event<> onComplete;

  float TimeTickRate() const { return _timeTickRate; }
  float BrushSize() const { return _brushSize; }
  float BrushPower() const { return _brushPower; }

  // --- the crumple ---
  // Start-up before the first frame (also callable directly by tests that drive the
  // component without a frame loop); ends with GenerateDeformation.
  void Start() override;
  // Returns false, uploading nothing, when `_Type` is not a known rule (the object then
  // keeps showing the intact copy); the reason goes to the debug log.
  bool GenerateDeformation();
  // The reference form: the walk exactly as designed (linear scans).
  bool GenerateDeformationStraightforward();
  // Steps 1 to 6 of either form: deviance values, crumpled positions, every vertex
  // fully deformed; nothing uploaded. What the benchmarks time.
  bool ComputeDeformation(bool straightforward);
  void ApplyMesh();
  void UpdateMeshCollider();
  std::vector<int> GetLinkedVertexes(int v) const;
  std::span<const int> GetW(int v) const;
  Vec3 GetNormal(int v) const;
  static float GetCenter(const std::vector<int>& vertexes, const std::vector<float>& data);
  static Vec3 Mult(const Vec3& a, const Vec3& b) { return Vec3::Scale(a, b); }
  // The deviance values of the last crumple (kept for tests and tools).
  const std::vector<float>& Deviance() const { return _deviance; }

  // --- the restore brush ---
  // point in world space; size in local units (> 0); power as authored.
  void RestorePoint(const Vec3& point, float size, float power);
  // The reference form: every vertex visited, every normal recomputed, the collider
  // rebuilt from scratch.
  void RestorePointStraightforward(const Vec3& point, float size, float power);
  void RevealOriginalMesh();
  // Vertices whose remaining deformation is exactly 0.
  int RestoredCount() const { return _restoredCount; }
  // What the last brush application did, for what answers a strike (its dust, its
  // thud): the remaining deformation it took away, summed over the vertices (a vertex
  // brought from crumpled to true counts 1), and how many vertices lay within the brush.
  // Nothing in the rules reads them.
  float LastRemoved() const { return static_cast<float>(_lastRemoved); }
  int LastTouched() const { return _lastTouched; }

 private:
  bool Displace(const std::vector<float>& deviance);
  void ProceedVertex(int v, std::vector<int>& proceeded, std::vector<float>& deviance);
  void ApplyMeshStraightforward(bool rebuildCollider);
  void ApplyMeshChanged();
  void BuildBrushIndex();
  void FinishStrike(int count);

  std::vector<float> _deviance;
  int _restoredCount = 0;
  double _lastRemoved = 0.0;
  int _lastTouched = 0;
  // Fast paths: adjacency shared by the walk and the normal update, the brush's
  // spatial index, and the vertices whose uploaded normals follow from the last
  // recomputation (their blend must be redone at the next upload).
  std::unique_ptr<DeformWalk> _walk;
  std::unique_ptr<BrushGrid> _grid;
  bool _gridCollideDeformed = false;  // which points the grid indexes
  std::vector<int> _changed;          // vertices the last strike touched
  std::vector<int> _touched;          // those among them whose position moved
  std::vector<int> _normalsPending;
  bool _colliderStale = true;          // vertices moved without the collider seeing them
  std::vector<int> _blend, _affected;  // scratch of the fast upload, kept between strikes
  std::vector<Vec3> _held;
  std::vector<std::uint32_t> _mark;
  std::uint32_t _markStamp = 0;
};

}  // namespace qb
