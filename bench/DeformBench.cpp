// deform_bench: times the three hot paths of the deformable object against their
// straightforward forms, in one process, on one core:
//   - the crumple (deviance walk and displacement) at 1k, 5k and 20k vertices, and the
//     fast form alone at 100k;
//   - one strike (RestorePoint with the upload and the collider update) on 100k
//     vertices;
//   - one ray cast against a 100k-triangle collider, beside the brute-force cast;
//   - the hammer's aim ray (exactly horizontal) against the same model, beside the
//     brute-force cast and the same ray tilted by 1e-6.
// Each pair is also checked for identical results, so a fast path that drifts from its
// reference fails here as well as in the tests. `--quick` runs fewer repetitions (well
// under two minutes); the last lines are one summary figure each.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "deformation/DeformBakeSO.h"
#include "deformation/DeformationControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/mesh/MeshCollider.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshShapes.h"
#include "platform/mesh/Physics.h"

using namespace qb;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A lumpy sphere with about n vertices: seams and poles like a real model, and a
// surface that is not too regular for the tree and the brush.
Mesh Model(int n) {
  Mesh m = MeshShapes::SphereWithVertices(n);
  for (Vec3& p : m.vertices) p = p * (1.0f + 0.15f * std::sin(p.x * 6.0f) * std::cos(p.z * 4.0f + p.y * 3.0f));
  m.RecalculateBounds();
  return m;
}

std::shared_ptr<DeformBakeSO> BakeOf(const Mesh& m) {
  auto so = std::make_shared<DeformBakeSO>();
  so->_Mesh = std::make_shared<Mesh>(m);
  if (auto baked = so->Bake(); !baked) {
    std::fprintf(stderr, "deform_bench: %s\n", baked.Error().c_str());
    std::exit(1);
  }
  return so;
}

struct Scene {
  Engine engine;
  DeformationControl* deform = nullptr;
  explicit Scene(std::shared_ptr<const DeformBakeSO> bake, std::uint32_t seed) {
    engine.Seed(seed);
    Node& n = engine.CreateNode("model");
    n.AddComponent<MeshFilter>();
    n.AddComponent<MeshCollider>();
    deform = &n.AddComponent<DeformationControl>();
    deform->_DeformBake = std::move(bake);
    deform->_Deviance._Min = 0.2f;
    deform->_Deviance._Max = 0.8f;
    deform->_Curve = FalloffCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine.RunFrame(1.0 / 60.0);
  }
};

bool SameBits(const void* a, const void* b, std::size_t bytes) { return std::memcmp(a, b, bytes) == 0; }
template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || SameBits(a.data(), b.data(), a.size() * sizeof(T)));
}

bool quick = false;
int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("  MISMATCH: %s\n", what);
    ++failures;
  }
}

// ------------------------------------------------------------------ crumple

// Seconds per crumple of the given form, best of `reps` (each from the same seed).
double TimeCrumple(Scene& s, bool straightforward, int reps, std::vector<float>* deviance, std::vector<Vec3>* positions) {
  double best = 1e30;
  for (int r = 0; r < reps; ++r) {
    s.engine.GetRandom().InitState(1234);
    auto t0 = Clock::now();
    bool ok = s.deform->ComputeDeformation(straightforward);
    auto t1 = Clock::now();
    Check(ok, "crumple ran");
    best = std::min(best, Seconds(t0, t1));
  }
  if (deviance) *deviance = s.deform->Deviance();
  if (positions) *positions = s.deform->_MaxVertexes;
  return best;
}

struct CrumpleFigures {
  double speedup20k = 0, fast100kMs = 0;
};

CrumpleFigures BenchCrumple() {
  CrumpleFigures f;
  std::printf("crumple (walk and displacement), best of several runs\n");
  std::printf("  %8s %14s %14s %10s\n", "vertices", "straight ms", "fast ms", "ratio");
  for (int n : {1000, 5000, 20000}) {
    Scene s(BakeOf(Model(n)), 1);
    const int vertices = static_cast<int>(s.deform->_BaseVertexes.size());
    std::vector<float> devRef, devFast;
    std::vector<Vec3> posRef, posFast;
    double slow = TimeCrumple(s, true, n >= 20000 || quick ? 1 : 3, &devRef, &posRef);
    double fast = TimeCrumple(s, false, quick ? 5 : 20, &devFast, &posFast);
    Check(SameBits(devRef, devFast), "deviance values of the two walks");
    Check(SameBits(posRef, posFast), "crumpled positions of the two walks");
    std::printf("  %8d %14.2f %14.3f %10.0f\n", vertices, slow * 1e3, fast * 1e3, slow / fast);
    if (n == 20000) f.speedup20k = slow / fast;
  }
  {
    Scene s(BakeOf(Model(100000)), 1);
    double fast = TimeCrumple(s, false, quick ? 5 : 20, nullptr, nullptr);
    std::printf("  %8d %14s %14.3f\n", static_cast<int>(s.deform->_BaseVertexes.size()), "-", fast * 1e3);
    f.fast100kMs = fast * 1e3;
  }
  return f;
}

// ------------------------------------------------------------------ strike

struct StrikeFigures {
  double fastMs = 0, slowMs = 0, firstFastMs = 0;
};

StrikeFigures BenchStrike() {
  StrikeFigures f;
  auto bake = BakeOf(Model(100000));
  Scene fast(bake, 7), slow(bake, 7);
  const std::size_t n = fast.deform->_BaseVertexes.size();
  const int strikes = quick ? 16 : 60;
  Random rnd(42);
  std::vector<Vec3> points;
  for (int k = 0; k < strikes; ++k)
    points.push_back(fast.deform->_MaxVertexes[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(n)))]);
  const float size = 0.3f, power = 0.5f;
  std::vector<float> fastReports, slowReports;
  fast.deform->onRestore.Subscribe([&](float v) { fastReports.push_back(v); });
  slow.deform->onRestore.Subscribe([&](float v) { slowReports.push_back(v); });

  // Each form runs its whole sequence on its own, so neither evicts the other's data
  // from the caches between strikes.
  auto run = [&](Scene& s, bool straightforward, double& firstMs) {
    double total = 0;
    for (int k = 0; k < strikes; ++k) {
      auto t0 = Clock::now();
      if (straightforward)
        s.deform->RestorePointStraightforward(points[static_cast<std::size_t>(k)], size, power);
      else
        s.deform->RestorePoint(points[static_cast<std::size_t>(k)], size, power);
      double dt = Seconds(t0, Clock::now());
      // The first strike after a crumple redoes the normal blend of every vertex (the
      // crumple changed every recomputed normal); it is reported on its own.
      if (k == 0)
        firstMs = dt * 1e3;
      else
        total += dt;
    }
    return total / (strikes - 1) * 1e3;
  };
  double slowFirst = 0;
  f.fastMs = run(fast, false, f.firstFastMs);
  f.slowMs = run(slow, true, slowFirst);
  DeformationControl& a = *fast.deform;
  DeformationControl& b = *slow.deform;
  Check(SameBits(a._Offset, b._Offset), "offsets after the strikes");
  Check(SameBits(a._CurrVertexes, b._CurrVertexes), "positions after the strikes");
  Check(SameBits(a._Colors, b._Colors), "colours after the strikes");
  Check(SameBits(a._Mesh->Uploaded()->normals, b._Mesh->Uploaded()->normals), "uploaded normals after the strikes");
  Check(SameBits(a._Mesh->normals, b._Mesh->normals), "recomputed normals after the strikes");
  Check(SameBits(fastReports, slowReports), "reported fractions");
  // Later ray hits: the refitted tree against the rebuilt one.
  int hitsChecked = 0;
  for (int i = 0; i < 200; ++i) {
    Vec3 target = a._CurrVertexes[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(n)))];
    Vec3 origin = target * 3.0f + Vec3{rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f)};
    RaycastHit ha, hb;
    bool ka = Physics::Raycast(fast.engine, origin, target - origin, ha);
    bool kb = Physics::Raycast(slow.engine, origin, target - origin, hb);
    Check(ka == kb && (!ka || (ha.triangleIndex == hb.triangleIndex && SameBits(&ha.point, &hb.point, sizeof(Vec3)))),
          "ray hits after the strikes");
    hitsChecked += ka;
  }
  int touched = 0;
  for (float o : a._Offset) touched += o < 1.0f;
  std::printf("\nstrike on %zu vertices (brush %.1f, %d strikes, %d vertices touched in all, %d rays compared)\n", n, size,
              strikes, touched, hitsChecked);
  std::printf("  straightforward %10.3f ms   fast %8.3f ms   ratio %6.0f   (first strike after the crumple: %.3f ms)\n", f.slowMs,
              f.fastMs, f.slowMs / f.fastMs, f.firstFastMs);
  return f;
}

// ------------------------------------------------------------------ ray cast

struct RayFigures {
  double bvhUs = 0, bruteUs = 0;
  int triangles = 0;
};

RayFigures BenchRaycast() {
  RayFigures f;
  Engine engine;
  Mesh m = MeshShapes::UvSphere(159, 318);  // about 100k triangles
  for (Vec3& p : m.vertices) p = p * (1.0f + 0.15f * std::sin(p.x * 6.0f) * std::cos(p.z * 4.0f + p.y * 3.0f));
  auto mesh = std::make_shared<Mesh>(m);
  Node& node = engine.CreateNode("collider");
  node.SetLocalPosition({0.3f, -0.2f, 1.0f});
  node.SetLocalRotation(Quat::Euler(20, 40, 0));
  auto& collider = node.AddComponent<MeshCollider>();
  auto b0 = Clock::now();
  collider.SetSharedMesh(mesh);
  auto b1 = Clock::now();
  f.triangles = collider.Shape().TriangleCount();

  Random rnd(9);
  const int rays = quick ? 20000 : 200000;
  std::vector<Vec3> origins, dirs;
  for (int i = 0; i < rays; ++i) {
    Vec3 o{rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f)};
    o = o.Normalized() * 4.0f + node.Position();
    Vec3 target = node.Position() + Vec3{rnd.Range(-0.8f, 0.8f), rnd.Range(-0.8f, 0.8f), rnd.Range(-0.8f, 0.8f)};
    origins.push_back(o);
    dirs.push_back(target - o);
  }
  int hits = 0;
  auto t0 = Clock::now();
  for (int i = 0; i < rays; ++i) {
    RaycastHit h;
    hits += Physics::Raycast(engine, origins[static_cast<std::size_t>(i)], dirs[static_cast<std::size_t>(i)], h);
  }
  auto t1 = Clock::now();
  f.bvhUs = Seconds(t0, t1) / rays * 1e6;

  // The brute-force cast in the collider's local space, as the tree sees the ray.
  const int bruteRays = quick ? 100 : 400;
  Mat4 toLocal = node.WorldToLocalMatrix();
  long long checksum = 0;
  auto t2 = Clock::now();
  for (int i = 0; i < bruteRays; ++i) {
    Vec3 d = dirs[static_cast<std::size_t>(i)].Normalized();
    MeshBvh::Hit h;
    collider.Shape().RaycastBruteForce(toLocal.MultiplyPoint3x4(origins[static_cast<std::size_t>(i)]), toLocal.MultiplyVector(d),
                                       1e30f, h);
    checksum += h.triangle;  // keeps the work from being optimised away
  }
  auto t3 = Clock::now();
  f.bruteUs = Seconds(t2, t3) / bruteRays * 1e6;
  for (int i = 0; i < bruteRays; ++i) {
    Vec3 d = dirs[static_cast<std::size_t>(i)].Normalized();
    MeshBvh::Hit a, b;
    Vec3 lo = toLocal.MultiplyPoint3x4(origins[static_cast<std::size_t>(i)]), ld = toLocal.MultiplyVector(d);
    bool ka = collider.Shape().Raycast(lo, ld, 1e30f, a), kb = collider.Shape().RaycastBruteForce(lo, ld, 1e30f, b);
    Check(ka == kb && (!ka || (a.triangle == b.triangle && a.t == b.t)), "tree and brute-force hits");
  }
  std::printf("\nray cast against %d triangles (tree built in %.1f ms; %d of %d rays hit; checksum %lld)\n", f.triangles,
              Seconds(b0, b1) * 1e3, hits, rays, checksum);
  std::printf("  brute force %10.2f us   tree %8.3f us   ratio %8.0f\n", f.bruteUs, f.bvhUs, f.bruteUs / f.bvhUs);
  return f;
}

// ------------------------------------------------------------------ aim ray

// The hammer's aim ray as the level casts it every frame: exactly horizontal at the
// default tilt, against the model under a pivot that turns about the vertical axis only,
// so the ray is flat in the tree's space too. Beside it: the brute-force cast and the
// same rays tilted by 1e-6 (a flat axis must prune as well as a tilted one).
struct AimFigures {
  double flatUs = 0, tiltedUs = 0, bruteUs = 0;
  double flatNodes = 0, tiltedNodes = 0;
};

AimFigures BenchAimRay() {
  AimFigures f;
  Engine engine;
  Mesh m = MeshShapes::UvSphere(159, 318);
  for (Vec3& p : m.vertices) p = p * (1.0f + 0.15f * std::sin(p.x * 6.0f) * std::cos(p.z * 4.0f + p.y * 3.0f));
  Node& node = engine.CreateNode("model");
  node.SetLocalPosition({0.0f, 0.0f, 0.0f});
  node.SetLocalRotation(Quat::Euler(0, 40, 0));
  auto& collider = node.AddComponent<MeshCollider>();
  collider.SetSharedMesh(std::make_shared<Mesh>(m));
  const MeshBvh& tree = collider.Shape();

  // The hammer sweeps sideways and the view tilts between strikes: origins on a vertical
  // plane in front of the model, every ray pointing straight at it (-x, as the hammer's
  // hit point looks), heights across the whole model.
  Random rnd(11);
  const int rays = quick ? 20000 : 200000;
  Mat4 toLocal = node.WorldToLocalMatrix();
  std::vector<Vec3> origins, flatDirs, tiltedDirs;
  for (int i = 0; i < rays; ++i) {
    Vec3 o{3.0f, rnd.Range(-1.1f, 1.1f), rnd.Range(-1.1f, 1.1f)};
    Vec3 d{-1.0f, 0.0f, 0.0f};
    origins.push_back(toLocal.MultiplyPoint3x4(o));
    flatDirs.push_back(toLocal.MultiplyVector(d));
    Vec3 t = toLocal.MultiplyVector(d);
    t.y = 1e-6f;
    tiltedDirs.push_back(t);
  }
  Check(flatDirs[0].y == 0.0f, "the aim ray is flat in the collider's space");

  auto time = [&](const std::vector<Vec3>& dirs, double& nodesPerRay) {
    long long nodes = 0;
    int hits = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < rays; ++i) {
      MeshBvh::Hit h;
      int visited = 0;
      hits += tree.Raycast(origins[static_cast<std::size_t>(i)], dirs[static_cast<std::size_t>(i)], 1e30f, h, &visited);
      nodes += visited;
    }
    double us = Seconds(t0, Clock::now()) / rays * 1e6;
    nodesPerRay = static_cast<double>(nodes) / rays;
    return std::pair{us, hits};
  };
  auto [flatUs, flatHits] = time(flatDirs, f.flatNodes);
  auto [tiltedUs, tiltedHits] = time(tiltedDirs, f.tiltedNodes);
  f.flatUs = flatUs;
  f.tiltedUs = tiltedUs;
  // The game's whole cast (world-to-local step, tree, hit in world space), for scale.
  std::vector<Vec3> worldOrigins;
  for (const Vec3& o : origins) worldOrigins.push_back(node.LocalToWorldMatrix().MultiplyPoint3x4(o));
  auto g0 = Clock::now();
  int worldHits = 0;
  for (int i = 0; i < rays; ++i) {
    RaycastHit h;
    worldHits += Physics::Raycast(engine, worldOrigins[static_cast<std::size_t>(i)], {-1.0f, 0.0f, 0.0f}, h);
  }
  double worldUs = Seconds(g0, Clock::now()) / rays * 1e6;

  const int bruteRays = quick ? 100 : 400;
  auto b0 = Clock::now();
  long long checksum = 0;
  for (int i = 0; i < bruteRays; ++i) {
    MeshBvh::Hit h;
    tree.RaycastBruteForce(origins[static_cast<std::size_t>(i)], flatDirs[static_cast<std::size_t>(i)], 1e30f, h);
    checksum += h.triangle;
  }
  f.bruteUs = Seconds(b0, Clock::now()) / bruteRays * 1e6;
  for (int i = 0; i < bruteRays; ++i) {
    MeshBvh::Hit a, b;
    const Vec3& o = origins[static_cast<std::size_t>(i)];
    const Vec3& d = flatDirs[static_cast<std::size_t>(i)];
    bool ka = tree.Raycast(o, d, 1e30f, a), kb = tree.RaycastBruteForce(o, d, 1e30f, b);
    Check(ka == kb && (!ka || (a.triangle == b.triangle && a.t == b.t)), "aim ray: tree and brute-force hits");
  }
  std::printf("\naim ray (horizontal) against %d triangles (%d of %d rays hit, %d tilted, %d through Physics; checksum %lld)\n",
              tree.TriangleCount(), flatHits, rays, tiltedHits, worldHits, checksum);
  std::printf("  brute force %10.2f us   tree %8.3f us   ratio %8.0f   (Physics::Raycast %.3f us)\n", f.bruteUs, f.flatUs,
              f.bruteUs / f.flatUs, worldUs);
  std::printf("  tilted by 1e-6: tree %8.3f us   flat/tilted time %5.2f   nodes opened per ray: flat %.1f, tilted %.1f\n",
              f.tiltedUs, f.flatUs / f.tiltedUs, f.flatNodes, f.tiltedNodes);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--quick") {
      quick = true;
    } else if (a == "--help" || a == "-h") {
      std::printf("usage: deform_bench [--quick]\n");
      return 0;
    } else {
      std::fprintf(stderr, "deform_bench: unknown option %s\nusage: deform_bench [--quick]\n", a.c_str());
      return 2;
    }
  }
  CrumpleFigures c = BenchCrumple();
  StrikeFigures s = BenchStrike();
  RayFigures r = BenchRaycast();
  AimFigures aim = BenchAimRay();
  if (failures) std::printf("\n%d mismatches between fast and straightforward forms\n", failures);
  std::printf("\n");
  std::printf("crumple_speedup_20k: %.0f x\n", c.speedup20k);
  std::printf("crumple_fast_100k_ms: %.2f ms\n", c.fast100kMs);
  std::printf("strike_100k_ms: %.3f ms\n", s.fastMs);
  std::printf("strike_speedup_100k: %.0f x\n", s.slowMs / s.fastMs);
  std::printf("raycast_100k_us: %.2f us\n", r.bvhUs);
  std::printf("raycast_speedup_100k: %.0f x\n", r.bruteUs / r.bvhUs);
  std::printf("aimray_100k_us: %.3f us\n", aim.flatUs);
  std::printf("aimray_speedup_100k: %.0f x\n", aim.bruteUs / aim.flatUs);
  std::printf("aimray_flat_over_tilted: %.2f x\n", aim.flatUs / aim.tiltedUs);
  return failures ? 1 : 0;
}
