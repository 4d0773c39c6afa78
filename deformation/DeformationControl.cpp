// The deformable object: start-up, the crumple (walk and displacement), the mesh upload,
// the restore brush and the reveal. Each fast path is kept next to the straightforward
// form it must match bit for bit; tests/deformation compares them.
#include "deformation/DeformationControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "deformation/BrushGrid.h"
#include "deformation/DeformMath.h"
#include "deformation/DeformWalk.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/mesh/MeshCollider.h"
#include "platform/mesh/MeshFilter.h"

namespace qb {

namespace {
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// ApplyMesh step 2 for one vertex.
inline Vec3 BlendNormal(const Vec3& authored, const Vec3& current, float offset) {
  return authored + (current - authored) * ClampF(offset, 0.0f, 1.0f);
}
}  // namespace

DeformationControl::DeformationControl() = default;
DeformationControl::~DeformationControl() = default;

// ---------------------------------------------------------------- start-up

void DeformationControl::Start() {
  Node& node = GetNode();
  _MeshCollider = node.GetComponentInChildren<MeshCollider>(true);
  _MeshFilter = node.GetComponentInChildren<MeshFilter>(true);
  if (!_DeformBake || !_DeformBake->_Mesh) {
    Log("[DeformationControl] " + node.Name() + " has no bake asset with a mesh; nothing to crumple");
    return;
  }
  _Mesh = _DeformBake->Mesh();
  if (_MeshFilter) _MeshFilter->mesh = _Mesh;
  UpdateMeshCollider();
  _BaseVertexes = _Mesh->vertices;
  _CurrVertexes = _Mesh->vertices;
  _MaxVertexes = _Mesh->vertices;
  _Normals = _Mesh->normals;
  _Tris = _Mesh->triangles;
  const std::size_t n = _BaseVertexes.size();
  if (_Normals.size() != n) _Normals.resize(n);  // a mesh without normals: zero vectors
  // The vertex colours are about to carry the remaining deformation; a painted model
  // keeps its paint in the mesh's own channel for the renderer.
  if (_Mesh->paint.empty() && _Mesh->colors.size() == n) _Mesh->paint = _Mesh->colors;
  _Colors.assign(n, Color(0, 0, 0, 0));
  _Offset.assign(n, 0.0f);
  _Wielded2 = _DeformBake->_Wielded();

  // The asset loader has checked its own assets; a component given an asset made for
  // another mesh stops here rather than reading past its arrays.
  for (std::size_t v = 0; v < n; ++v)
    if (!_Wielded2->Contains(static_cast<int>(v))) {
      Log("[DeformationControl] " + node.Name() + ": vertex " + std::to_string(v) +
          " has no entry in the welded groups; the bake was made for another mesh");
      _Wielded2.reset();
      return;
    }
  for (int i : _Tris)
    if (i < 0 || static_cast<std::size_t>(i) >= n) {
      Log("[DeformationControl] " + node.Name() + ": a triangle names vertex " + std::to_string(i) + " of " + std::to_string(n));
      _Wielded2.reset();
      return;
    }
  GenerateDeformation();
}

// ---------------------------------------------------------------- the walk, straightforward

std::span<const int> DeformationControl::GetW(int v) const { return _Wielded2->At(v); }

std::vector<int> DeformationControl::GetLinkedVertexes(int v) const {
  std::vector<int> L;
  L.reserve(10);
  auto add = [&](int x) {
    if (std::find(L.begin(), L.end(), x) == L.end()) L.push_back(x);
  };
  const std::size_t triCount = _Tris.size() / 3;
  for (std::size_t j = 0; j < triCount; ++j) {
    int a = _Tris[3 * j], b = _Tris[3 * j + 1], c = _Tris[3 * j + 2];
    if (v == a) {
      add(b);
      add(c);
    } else if (v == b) {
      add(a);
      add(c);
    } else if (v == c) {
      add(a);
      add(b);
    }
  }
  std::vector<std::span<const int>> mates;
  for (int x : L) mates.push_back(GetW(x));
  for (std::span<const int> m : mates) L.insert(L.end(), m.begin(), m.end());
  L.erase(std::remove(L.begin(), L.end(), v), L.end());
  return L;
}

float DeformationControl::GetCenter(const std::vector<int>& vertexes, const std::vector<float>& data) {
  float smallest = kCenterStart, largest = -kCenterStart;
  for (int k : vertexes) {
    smallest = MinF(smallest, data[static_cast<std::size_t>(k)]);
    largest = MaxF(largest, data[static_cast<std::size_t>(k)]);
  }
  return (largest + smallest) * 0.5f;
}

void DeformationControl::ProceedVertex(int v, std::vector<int>& proceeded, std::vector<float>& deviance) {
  auto contains = [&](int x) { return std::find(proceeded.begin(), proceeded.end(), x) != proceeded.end(); };
  std::vector<int> L = GetLinkedVertexes(v);
  if (!contains(v)) {
    std::vector<int> D;
    for (int x : L)
      if (contains(x)) D.push_back(x);
    float centre = !D.empty() ? GetCenter(D, deviance) : (_Deviance.Max() + _Deviance.Min()) * 0.5f;
    float step = _Roughness * (_Deviance.Max() - _Deviance.Min());
    float value = ClampF(centre + GetRandom().Range(step * -0.5f, step * 0.5f), _Deviance.Min(), _Deviance.Max());
    deviance[static_cast<std::size_t>(v)] = value;
    for (int m : GetW(v)) {
      if (m == v) continue;
      deviance[static_cast<std::size_t>(m)] = value;
      proceeded.push_back(m);
    }
    proceeded.push_back(v);
  }
  for (int t : L)
    if (!contains(t)) ProceedVertex(t, proceeded, deviance);
}

// ---------------------------------------------------------------- the crumple

Vec3 DeformationControl::GetNormal(int v) const {
  Vec3 mates = Vec3::Zero();
  for (int m : GetW(v)) mates = mates + _Normals[static_cast<std::size_t>(m)];
  return (_Normals[static_cast<std::size_t>(v)] + mates).Normalized();
}

bool DeformationControl::GenerateDeformation() {
  if (!ComputeDeformation(false)) return false;
  ApplyMesh();
  // The brush's index over the new crumpled positions, ready for the first strike.
  BuildBrushIndex();
  return true;
}

bool DeformationControl::GenerateDeformationStraightforward() {
  if (!ComputeDeformation(true)) return false;
  ApplyMesh();
  return true;
}

bool DeformationControl::ComputeDeformation(bool straightforward) {
  if (!_Mesh || !_Wielded2) return false;
  const int n = static_cast<int>(_BaseVertexes.size());
  _MaxVertexes = _BaseVertexes;
  std::vector<float>& deviance = _deviance;
  deviance.assign(static_cast<std::size_t>(n), 0.0f);

  if (straightforward) {
    std::vector<int> proceeded;
    std::size_t i = 0;
    while (static_cast<int>(proceeded.size()) < n) {
      while (i < _Tris.size() && std::find(proceeded.begin(), proceeded.end(), _Tris[i]) != proceeded.end()) ++i;
      if (i >= _Tris.size()) {
        Log("[DeformationControl] a vertex is neither a triangle corner nor welded to one; the crumple stopped");
        return false;
      }
      ProceedVertex(_Tris[i], proceeded, deviance);
      std::vector<int> distinct;
      distinct.reserve(proceeded.size());
      for (int x : proceeded)
        if (std::find(distinct.begin(), distinct.end(), x) == distinct.end()) distinct.push_back(x);
      proceeded = std::move(distinct);
    }
  } else {
    // The adjacency is built again for every crumple (one linear pass), into the
    // buffers of the last one.
    if (_walk)
      _walk->Rebuild();
    else
      _walk = std::make_unique<DeformWalk>(_Tris, n, *_Wielded2);
    DeformWalk::Range range{_Deviance.Min(), _Deviance.Max(), _Roughness};
    if (!_walk->Run(range, GetRandom(), deviance)) {
      Log("[DeformationControl] a vertex is neither a triangle corner nor welded to one; the crumple stopped");
      return false;
    }
  }
  return Displace(_deviance);
}

bool DeformationControl::Displace(const std::vector<float>& deviance) {
  const std::size_t n = _BaseVertexes.size();
  // The box always holds the local origin.
  Vec3 lo = Vec3::Zero(), hi = Vec3::Zero();
  for (const Vec3& p : _BaseVertexes) {
    lo = Vec3::Min(lo, p);
    hi = Vec3::Max(hi, p);
  }
  const Vec3 c = (lo + hi) * 0.5f;
  float largest = 0.0f;
  for (const Vec3& p : _BaseVertexes) largest = MaxF(largest, (p - c).SqrMagnitude());
  const float r = std::sqrt(largest);
  const Vec3 e = ((hi - lo) * (r + 0.3f)) * 0.5f;

  if (_Type != DeformType::LinearSphere && _Type != DeformType::Normals) {
    // Stops at the first vertex, before anything is written or uploaded.
    Log("[DeformationControl] _Type " + std::to_string(static_cast<int>(_Type)) +
        " is not a deform type (Normals 0, LinearSphere 1); the object stays uncrumpled");
    return false;
  }
  if (_Type == DeformType::Normals && _DeformBake->_VertexMask.size() < n) {
    Log("[DeformationControl] the vertex mask has fewer entries than the mesh has vertices; the object stays uncrumpled");
    return false;
  }
  const std::vector<float>& mask = _DeformBake->_VertexMask;
  for (std::size_t v = 0; v < n; ++v) {
    const Vec3 q = _MaxVertexes[v];
    if (_Type == DeformType::LinearSphere) {
      Vec3 d = (q - c).Normalized();
      Vec3 target = c + Mult(d, e);
      _MaxVertexes[v] = q + (target - q) * deviance[v];
    } else {
      Vec3 m = GetNormal(static_cast<int>(v));
      float amount = _UseRandom ? MaxF(deviance[v], mask[v] * _Deviance.Max())
                                : _Deviance.Min() + (_Deviance.Max() - _Deviance.Min()) * ClampF(mask[v], 0.0f, 1.0f);
      _MaxVertexes[v] = q + m * amount;
    }
    _Offset[v] = 1.0f;
    _Colors[v].a = 1.0f;
  }
  _CurrVertexes = _MaxVertexes;
  _restoredCount = 0;
  _grid.reset();  // the crumpled positions moved: the brush index is stale
  return true;
}

// ---------------------------------------------------------------- the upload

void DeformationControl::ApplyMesh() { ApplyMeshStraightforward(false); }

void DeformationControl::ApplyMeshStraightforward(bool rebuildCollider) {
  if (!_Mesh) return;
  Mesh& mesh = *_Mesh;
  const std::size_t n = _CurrVertexes.size();
  mesh.vertices = _CurrVertexes;
  mesh.colors = _Colors;
  std::vector<Vec3> before = mesh.normals;
  std::vector<Vec3> normals = mesh.normals;
  normals.resize(n);
  for (std::size_t i = 0; i < n; ++i) normals[i] = BlendNormal(_Normals[i], normals[i], _Offset[i]);
  mesh.normals = normals;
  mesh.UploadMeshData();
  mesh.RecalculateNormals();
  // The next upload's blend reads these normals: where they differ from the ones this
  // upload read, a fast upload has to redo the blend.
  _normalsPending.clear();
  before.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!SameBits(before[i], mesh.normals[i])) _normalsPending.push_back(static_cast<int>(i));
  if (rebuildCollider) {
    if (_CollideDeformed && _MeshCollider) {
      _MeshCollider->SetSharedMesh(nullptr);
      _MeshCollider->RebuildFrom(_Mesh);
      _colliderStale = false;
    } else {
      _colliderStale = true;
    }
  } else {
    UpdateMeshCollider();
  }
}

void DeformationControl::UpdateMeshCollider() {
  if (!_CollideDeformed || !_MeshCollider) {
    // Whatever moves now is not in the collider: the next update must look at all.
    _colliderStale = true;
    return;
  }
  _MeshCollider->SetSharedMesh(nullptr);
  _MeshCollider->SetSharedMesh(_Mesh);
  _colliderStale = false;
}

// The upload after a strike, doing only what the strike changed. `_changed` holds the
// touched vertices; `_touched` those among them whose position moved. Every step is per
// vertex, so the order of these lists does not matter.
void DeformationControl::ApplyMeshChanged() {
  Mesh& mesh = *_Mesh;
  const std::size_t n = _CurrVertexes.size();
  if (mesh.vertices.size() != n || mesh.colors.size() != n || mesh.normals.size() != n) {
    ApplyMeshStraightforward(false);
    return;
  }
  // Step 1 for the touched vertices; the others already hold their values.
  for (int k : _changed) {
    mesh.vertices[static_cast<std::size_t>(k)] = _CurrVertexes[static_cast<std::size_t>(k)];
    mesh.colors[static_cast<std::size_t>(k)] = _Colors[static_cast<std::size_t>(k)];
  }
  // Step 2 where the blend can give something new: the touched vertices (their offset
  // changed) and those whose recomputed normal changed at the last upload.
  if (++_markStamp == 0) {
    std::fill(_mark.begin(), _mark.end(), 0u);
    _markStamp = 1;
  }
  _mark.resize(n, 0u);
  std::vector<int>& blend = _blend;
  blend.clear();
  for (int k : _changed) {
    _mark[static_cast<std::size_t>(k)] = _markStamp;
    blend.push_back(k);
  }
  for (int k : _normalsPending)
    if (_mark[static_cast<std::size_t>(k)] != _markStamp) {
      _mark[static_cast<std::size_t>(k)] = _markStamp;
      blend.push_back(k);
    }
  std::vector<Vec3>& held = _held;
  held.resize(blend.size());
  for (std::size_t j = 0; j < blend.size(); ++j) {
    std::size_t i = static_cast<std::size_t>(blend[j]);
    held[j] = mesh.normals[i];
    mesh.normals[i] = BlendNormal(_Normals[i], mesh.normals[i], _Offset[i]);
  }
  // Step 3.
  mesh.UploadMeshData(blend);
  // Step 4: a full recomputation would give the blended-over vertices their held
  // normals back, and change only the vertices of triangles that a moved vertex is in.
  for (std::size_t j = 0; j < blend.size(); ++j) mesh.normals[static_cast<std::size_t>(blend[j])] = held[j];
  if (++_markStamp == 0) {
    std::fill(_mark.begin(), _mark.end(), 0u);
    _markStamp = 1;
  }
  std::vector<int>& affected = _affected;
  affected.clear();
  const VertexTriangles& adj = _walk->Adjacency();
  for (int v : _touched)
    for (std::int32_t tri : adj.Of(v))
      for (int k = 0; k < 3; ++k) {
        int x = _Tris[3 * static_cast<std::size_t>(tri) + static_cast<std::size_t>(k)];
        if (_mark[static_cast<std::size_t>(x)] != _markStamp) {
          _mark[static_cast<std::size_t>(x)] = _markStamp;
          affected.push_back(x);
        }
      }
  std::vector<Vec3>& old = _held;
  old.resize(affected.size());
  for (std::size_t j = 0; j < affected.size(); ++j) old[j] = mesh.normals[static_cast<std::size_t>(affected[j])];
  mesh.RecalculateNormals(affected, adj);
  _normalsPending.clear();
  for (std::size_t j = 0; j < affected.size(); ++j)
    if (!SameBits(old[j], mesh.normals[static_cast<std::size_t>(affected[j])])) _normalsPending.push_back(affected[j]);
  // Step 5: the same mesh with the same triangles, in which only the touched vertices
  // can have moved since the collider last took it: a refit over those.
  if (_CollideDeformed && _MeshCollider && !_colliderStale) {
    _MeshCollider->SetSharedMesh(nullptr);
    _MeshCollider->SetSharedMeshMoved(_Mesh, _touched);
  } else {
    UpdateMeshCollider();
  }
}

// ---------------------------------------------------------------- the brush

void DeformationControl::BuildBrushIndex() {
  _grid = std::make_unique<BrushGrid>();
  // Cells of half the brush: a query then reads little beyond the sphere it asks for.
  _grid->Build(_BaseVertexes, _CollideDeformed ? &_MaxVertexes : nullptr, _brushSize * 0.5f);
  _gridCollideDeformed = _CollideDeformed;
}

void DeformationControl::RestorePointStraightforward(const Vec3& point, float size, float power) {
  if (!_Mesh || !_Wielded2) return;
  const Vec3 p = GetNode().InverseTransformPoint(point);
  const float h = size * size;
  int count = 0;
  _lastRemoved = 0.0;
  _lastTouched = 0;
  const std::size_t n = _CurrVertexes.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Vec3& ref = _CollideDeformed ? _MaxVertexes[k] : _BaseVertexes[k];
    float d1 = (p - ref).SqrMagnitude();
    float d2 = (p - _BaseVertexes[k]).SqrMagnitude();
    if (d1 <= h || d2 <= h) {
      const float before = _Offset[k];
      _Offset[k] = ClampF(_Offset[k] - (1.0f - _Curve.Evaluate(d1 / h)) * power, 0.0f, 1.0f);
      _lastRemoved += static_cast<double>(before) - static_cast<double>(_Offset[k]);
      ++_lastTouched;
      float t = ClampF(_Offset[k], 0.0f, 1.0f);
      _CurrVertexes[k] = _BaseVertexes[k] + (_MaxVertexes[k] - _BaseVertexes[k]) * t;
      _Colors[k] = Color(0, 0, 0, _Offset[k]);
    }
    if (_Offset[k] == 0.0f) ++count;
  }
  _restoredCount = count;
  ApplyMeshStraightforward(true);
  FinishStrike(count);
}

void DeformationControl::RestorePoint(const Vec3& point, float size, float power) {
  if (!_Mesh || !_Wielded2) return;
  if (!_walk) _walk = std::make_unique<DeformWalk>(_Tris, static_cast<int>(_BaseVertexes.size()), *_Wielded2);
  if (!_grid || _gridCollideDeformed != _CollideDeformed || _grid->VertexCount() != static_cast<int>(_BaseVertexes.size()))
    BuildBrushIndex();
  const Vec3 p = GetNode().InverseTransformPoint(point);
  const float h = size * size;
  _changed.clear();
  _touched.clear();
  _grid->Query(p, size, _changed);
  _lastRemoved = 0.0;
  _lastTouched = 0;
  std::size_t kept = 0;
  for (int kv : _changed) {
    const std::size_t k = static_cast<std::size_t>(kv);
    const Vec3& ref = _CollideDeformed ? _MaxVertexes[k] : _BaseVertexes[k];
    float d1 = (p - ref).SqrMagnitude();
    float d2 = (p - _BaseVertexes[k]).SqrMagnitude();
    if (!(d1 <= h || d2 <= h)) continue;
    const bool wasRestored = _Offset[k] == 0.0f;
    const Vec3 was = _CurrVertexes[k];
    const float before = _Offset[k];
    _Offset[k] = ClampF(_Offset[k] - (1.0f - _Curve.Evaluate(d1 / h)) * power, 0.0f, 1.0f);
    _lastRemoved += static_cast<double>(before) - static_cast<double>(_Offset[k]);
    ++_lastTouched;
    float t = ClampF(_Offset[k], 0.0f, 1.0f);
    _CurrVertexes[k] = _BaseVertexes[k] + (_MaxVertexes[k] - _BaseVertexes[k]) * t;
    _Colors[k] = Color(0, 0, 0, _Offset[k]);
    const bool isRestored = _Offset[k] == 0.0f;
    _restoredCount += (isRestored ? 1 : 0) - (wasRestored ? 1 : 0);
    if (!SameBits(was, _CurrVertexes[k])) _touched.push_back(kv);
    _changed[kept++] = kv;
  }
  _changed.resize(kept);
  ApplyMeshChanged();
  FinishStrike(_restoredCount);
}

void DeformationControl::FinishStrike(int count) {
  const std::size_t total = _BaseVertexes.size();
  if (!onRestore.Empty()) onRestore.Raise(static_cast<float>(count) / static_cast<float>(total));
  if (static_cast<std::size_t>(count) == total && !onComplete.Empty()) onComplete.Raise();
}

void DeformationControl::RevealOriginalMesh() {
  if (!_originalMesh.Valid()) return;
  Node& self = GetNode();
  Node* copy = GetEngine().Instantiate(_originalMesh, self.Parent());
  if (copy) {
    copy->SetLocalPosition(self.LocalPosition());
    copy->SetLocalRotation(self.LocalRotation());
    copy->SetLocalScale(self.LocalScale());
  }
  self.SetActive(false);
}

}  // namespace qb
