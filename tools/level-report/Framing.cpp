/*
 * Plays one level in a game of its own, measures how its object and hammer sit on each screen and
 * how much of the object strikes can reach, then saves, loads, judges and tabulates the figures.
 * CheckFraming drives one Runtime in a fixed order: the resting hammer before the start tap, the
 * object's outline after it, and the aims last, when asked for. Per-screen figures are stored in
 * the order of the size list without the sizes themselves, so the same list must be handed to
 * FramingFaults and FramingTable. SaveFraming and LoadFraming share one text format and must
 * change together.
 */
#include "tools/level-report/Framing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/LayoutReport.h"
#include "app/Runtime.h"
#include "common/GlobalData.h"
#include "deformation/DeformationControl.h"
#include "deformation/TestDeform.h"
#include "hammer/HammerEffectController.h"
#include "hammer/HammerRotator.h"
#include "hammer/PlayerCameraMovement.h"
#include "level/ButtonTapTopPlay.h"
#include "platform/core/Node.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/mesh/Physics.h"
#include "platform/render/Camera.h"
#include "tools/level-report/LevelPlay.h"

namespace qb {

namespace {

// The groups whose controls the object must keep off.
const std::set<std::string> PLAY_GROUPS = {"Hud", "Letters", "Bonuses"};
// Framing is checked at 5 tilts and 8 turns 45 degrees apart, with two shapes each: 80 outlines
// per screen.
constexpr float FRAME_TILTS[] = {-30.0f, -15.0f, 0.0f, 15.0f, 30.0f};
constexpr int FRAME_TURNS = 8;
// Aims are sampled more finely than framing, with 24 turns 15 degrees apart. A sweep range of 60
// degrees gives 7 sweep positions, so 7 x 7 x 24 = 1176 aims.
constexpr float AIM_TILTS[] = {-30.0f, -20.0f, -10.0f, 0.0f, 10.0f, 20.0f, 30.0f};
constexpr int AIM_TURNS = 24;
constexpr float SWEEP_STEP = 10.0f;

// Screen pixels with y growing upward, as OutsideShare and HammerShows project them. It holds for
// one screen size only and must be read again after each resize.
struct PlayArea {
  float width = 0, height = 0;
  Rect safe;
  std::vector<Rect> controls;
  float topBar = 0;  // the lowest edge of the top bar's controls
  bool Free(float x, float y) const {
    if (!safe.Contains({x, y})) return false;
    for (const Rect& c : controls)
      if (c.Contains({x, y})) return false;
    return true;
  }
};

PlayArea ReadPlayArea(Runtime& rt) {
  const LayoutReport l = ReportLayout(rt);
  PlayArea a;
  a.width = static_cast<float>(l.width);
  a.height = static_cast<float>(l.height);
  a.safe = l.safe;
  // Starts at the screen's top edge, so without any Hud control the whole screen counts as below
  // the bar.
  a.topBar = a.height;
  for (const LayoutControl& c : l.controls) {
    if (!PLAY_GROUPS.count(c.group)) continue;
    // A control over the whole screen would leave no free point and make every object count as
    // fully outside. The half pixel absorbs rounding in the layout.
    if (c.rect.width >= a.width - 0.5f && c.rect.height >= a.height - 0.5f) continue;  // covers the screen
    a.controls.push_back(c.rect);
    if (c.group == "Hud") a.topBar = std::min(a.topBar, c.rect.y);
  }
  return a;
}

// The share of the object's screen area outside the free play area: its triangles
// rasterised on cells of a few pixels, as far past the screen's edges as they reach.
double OutsideShare(const Mat4& viewProjection, const Mat4& world, const std::vector<Vec3>& vertices,
                    const std::vector<int>& triangles, const PlayArea& area) {
  std::vector<Vec3> s(vertices.size());
  std::vector<bool> ahead(vertices.size());
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3 p = world.MultiplyPoint3x4(vertices[i]);
    const Vec4 c = viewProjection * Vec4{p.x, p.y, p.z, 1.0f};
    // A vertex at or behind the eye has no usable projection: dividing by a w near zero or below
    // it would throw the point far off or mirror it.
    ahead[i] = c.w > 1e-4f;
    if (!ahead[i]) continue;
    s[i] = {(c.x / c.w + 1.0f) * 0.5f * area.width, (c.y / c.w + 1.0f) * 0.5f * area.height, 0.0f};
    x0 = std::min(x0, s[i].x), y0 = std::min(y0, s[i].y), x1 = std::max(x1, s[i].x), y1 = std::max(y1, s[i].y);
  }
  // The box starts inside out, so it is still inverted only if no vertex was ahead.
  if (x1 < x0) return 1.0;  // all behind the eye
  // Keeps at most one extra screen on each side, which bounds the grid when a vertex close to the
  // eye projects very far out. What lies beyond that counts neither as covered nor as outside.
  x0 = std::max(x0, -area.width), y0 = std::max(y0, -area.height);
  x1 = std::min(x1, 2.0f * area.width), y1 = std::min(y1, 2.0f * area.height);
  // The cell grows with the shorter side, so the work stays about equal on all screens: 320 x 568
  // gives 2 pixels, 1080 x 2400 gives 6.75.
  const float cell = std::max(1.0f, std::min(area.width, area.height) / 160.0f);
  const int nx = static_cast<int>(std::ceil((x1 - x0) / cell)) + 1, ny = static_cast<int>(std::ceil((y1 - y0) / cell)) + 1;
  if (nx <= 0 || ny <= 0) return 0.0;
  // One flag per cell, so overlapping front and back triangles count once and the share is that of
  // the silhouette.
  std::vector<unsigned char> mask(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0);
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const auto ia = static_cast<std::size_t>(triangles[t]), ib = static_cast<std::size_t>(triangles[t + 1]),
               ic = static_cast<std::size_t>(triangles[t + 2]);
    // Triangles that reach behind the eye are dropped whole, not clipped, since their missing
    // corner was never projected.
    if (!ahead[ia] || !ahead[ib] || !ahead[ic]) continue;
    const Vec3 a = s[ia], b = s[ib], c = s[ic];
    // Twice the signed area. Its sign gives the winding, which the inside test below needs;
    // slivers with almost no area are skipped because their sign means nothing.
    const float area2 = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area2) < 1e-9f) continue;
    // The cell range is rounded outward and clamped to the grid, which keeps the mask index in
    // bounds; the test at each cell's centre makes the actual choice.
    const int i0 = std::max(0, static_cast<int>(std::floor((std::min({a.x, b.x, c.x}) - x0) / cell)));
    const int i1 = std::min(nx - 1, static_cast<int>(std::ceil((std::max({a.x, b.x, c.x}) - x0) / cell)));
    const int j0 = std::max(0, static_cast<int>(std::floor((std::min({a.y, b.y, c.y}) - y0) / cell)));
    const int j1 = std::min(ny - 1, static_cast<int>(std::ceil((std::max({a.y, b.y, c.y}) - y0) / cell)));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) {
        const float px = x0 + (static_cast<float>(i) + 0.5f) * cell, py = y0 + (static_cast<float>(j) + 0.5f) * cell;
        const float w0 = (b.x - px) * (c.y - py) - (c.x - px) * (b.y - py);
        const float w1 = (c.x - px) * (a.y - py) - (a.x - px) * (c.y - py);
        const float w2 = (a.x - px) * (b.y - py) - (b.x - px) * (a.y - py);
        // Both windings are accepted, so faces turned away count too. Centres exactly on an edge
        // are inside, which leaves no gaps between neighbouring triangles.
        const bool in = area2 > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0);
        if (in) mask[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i)] = 1;
      }
  }
  std::size_t covered = 0, outside = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      if (!mask[static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i)]) continue;
      ++covered;
      if (!area.Free(x0 + (static_cast<float>(i) + 0.5f) * cell, y0 + (static_cast<float>(j) + 0.5f) * cell)) ++outside;
    }
  // With 2000 cells covered and 50 of them not free, the share is 0.025. An object too small to
  // cover any cell centre gives 0.
  return covered ? static_cast<double>(outside) / static_cast<double>(covered) : 0.0;
}

// Whether any part of the hammer's drawn boxes shows on screen below the top bar.
bool HammerShows(Engine& engine, const Node& hammer, const PlayArea& area) {
  Camera* camera = Camera::Main(engine);
  if (!camera) return false;
  const Mat4 vp = camera->ProjectionMatrix(area.width / area.height) * camera->ViewMatrix();
  bool shows = false;
  // The lambda takes itself as an argument so that it can recurse. An inactive node ends the walk
  // for its whole subtree.
  auto visit = [&](auto&& self, const Node& n) -> void {
    if (!n.ActiveInHierarchy()) return;
    const auto* filter = n.GetComponent<MeshFilter>();
    if (filter && filter->mesh && n.GetComponent<MeshRenderer>()) {
      const Mat4 world = n.LocalToWorldMatrix();
      for (const Vec3& v : filter->mesh->vertices) {
        const Vec3 p = world.MultiplyPoint3x4(v);
        const Vec4 c = vp * Vec4{p.x, p.y, p.z, 1.0f};
        if (c.w <= 1e-4f) continue;
        const float x = (c.x / c.w + 1.0f) * 0.5f * area.width, y = (c.y / c.w + 1.0f) * 0.5f * area.height;
        // Strictly below the top bar's lowest edge: a vertex level with the bar or above it does
        // not count as showing.
        if (x >= 0 && x <= area.width && y >= 0 && y < area.topBar) shows = true;
      }
    }
    for (int i = 0; i < n.ChildCount(); ++i) self(self, *n.Child(i));
  };
  visit(visit, hammer);
  return shows;
}

// Whether the surface seen along the line of sight to `point` lies more than `slack` in
// front of it. A line of sight can slip through the crack along a silhouette edge, so
// it counts only when lines a hair to each side agree.
bool Hidden(Engine& engine, const Vec3& eye, const Vec3& right, const Vec3& up, const Vec3& point, float slack) {
  // The offset grows with the distance, so the side lines always spread by the same small angle:
  // at distance 5 it is 0.0005.
  const float d = (point - eye).Magnitude(), hair = 1e-4f * d;
  const Vec3 sides[] = {right * hair, right * -hair, up * hair, up * -hair};
  int front = 0;
  for (const Vec3& side : sides) {
    RaycastHit hit;
    if (Physics::Raycast(engine, eye, point + side - eye, hit) && hit.distance < d - slack) ++front;
  }
  // Three of four lets one line slip through a crack. At a plain silhouette edge only about half
  // the lines meet the nearer surface, so the point is not called hidden.
  return front >= 3;
}

}  // namespace

const std::vector<ScreenSize>& AllScreenSizes() {
  static const std::vector<ScreenSize> sizes = {{320, 568},   {360, 800},  {390, 844}, {412, 915},
                                                {1080, 2400}, {768, 1024}, {844, 390}, {1280, 800}};
  return sizes;
}

// One tall portrait and one landscape screen, both also in the full list.
const std::vector<ScreenSize>& QuickScreenSizes() {
  static const std::vector<ScreenSize> sizes = {{1080, 2400}, {1280, 800}};
  return sizes;
}

Result<FramingResult> CheckFraming(const FramingOptions& o) {
  FramingResult out;
  // The level number in the name keeps the saved data of different levels apart within one scratch
  // folder.
  const std::string dataDir = o.scratchDir + "/framing" + std::to_string(o.level);
  Result<OneLevelGame> game = StartOneLevel(o.contentDir, dataDir, o.level, 1);
  if (!game) return Fail(game.Error());
  Runtime& rt = *game->runtime;
  std::error_code ec;
  // The play screen as every level after the first shows it.
  rt.Prefs().SetInt(GlobalData::KEY_TUTORIAL_COMPLETED, 1);
  rt.Boot();
  Driver driver(rt, [](const std::string&) {});
  driver.WaitForGameScene();
  driver.RunFrames(2);
  const GameSceneRefs& refs = rt.Refs();
  DeformationControl* object = refs.deform ? refs.deform->Deform() : nullptr;
  // Checked once here, because everything below uses these pointers without asking again.
  if (!object || !refs.startButton || !refs.cameraMovement || !refs.hammerRotator || !refs.hammer || !refs.pivot ||
      !refs.camera || !refs.hammer->_hammerOrigin)
    return Fail("the game scene lacks its level object, start button, camera rig or hammer");
  Engine& engine = rt.GetEngine();
  PlayerCameraMovement& tilt = *refs.cameraMovement;
  Node& pivot = *refs.pivot;
  // Replaces the pivot's turn instead of adding to it. It is called after the frames have run, so
  // whatever turn they left does not enter the measurement.
  auto turn = [&](float degrees) { pivot.SetLocalRotation(Quat::Euler(0.0f, degrees, 0.0f)); };

  // The opening view, before the start tap: the hammer waits at rest, for the tilt the
  // player left the view at (the tilt carries over from level to level).
  HammerEffectController& hammer = *refs.hammer;
  for (const ScreenSize& size : o.sizes) {
    if (Result<void> r = rt.ResizeScreen(size.width, size.height); !r) return Fail(r.Error());
    driver.RunFrames(2);
    const PlayArea area = ReadPlayArea(rt);
    bool shows = false;
    for (float t : FRAME_TILTS) {
      tilt.Tilt(t);
      driver.RunFrames(1);
      hammer.ResetLookPoint();
      // Puts the hammer straight at its target pose, so the result does not depend on how far it
      // has moved in the single frame since the tilt.
      hammer._hammerOrigin->SetPosition(hammer.TargetPosition());
      hammer._hammerOrigin->SetRotation(hammer.TargetRotation());
      shows = shows || HammerShows(engine, *hammer._hammerOrigin, area);
    }
    out.hammerInView.push_back(shows);
  }
  // The loop above ends at 30 degrees; the level is started from the untilted view.
  tilt.Tilt(0.0f);

  driver.TapNode(&refs.startButton->GetNode(), "start");
  driver.RunFrames(3);
  // Copies of both shapes. They share the triangle list and the vertex numbering, which the reach
  // count relies on when it looks up crumpled[k] and intact[k] together.
  const std::vector<Vec3> crumpled = object->_MaxVertexes, intact = object->_BaseVertexes;
  const std::vector<int> triangles = object->_Tris;
  for (const ScreenSize& size : o.sizes) {
    if (Result<void> r = rt.ResizeScreen(size.width, size.height); !r) return Fail(r.Error());
    driver.RunFrames(2);
    const PlayArea area = ReadPlayArea(rt);
    double worst = 0.0;
    for (float t : FRAME_TILTS) {
      tilt.Tilt(t);
      driver.RunFrames(1);
      const Camera* camera = Camera::Main(engine);
      if (!camera) return Fail("the game scene has no camera");
      // Computed once per tilt, after its frame has run: the turns below move the object, not the
      // camera.
      const Mat4 vp = camera->ProjectionMatrix(area.width / area.height) * camera->ViewMatrix();
      for (int k = 0; k < FRAME_TURNS; ++k) {
        turn(360.0f * static_cast<float>(k) / FRAME_TURNS);
        const Mat4 world = object->GetNode().LocalToWorldMatrix();
        worst = std::max(worst, OutsideShare(vp, world, crumpled, triangles, area));
        worst = std::max(worst, OutsideShare(vp, world, intact, triangles, area));
      }
    }
    out.outside.push_back(worst);
  }
  // Without the reach check, the aim counts and the reachable share keep their initial values.
  if (!o.reach) {
    rt.Quit();
    std::filesystem::remove_all(dataDir, ec);
    return out;
  }

  // The surface seen in the opening view, crumpled as the level opens.
  tilt.Tilt(0.0f);
  turn(0.0f);
  const Vec3 eye = refs.camera->Position();
  // A landing counts as on the seen surface when that surface lies within a quarter
  // brush in front of it: the strike then restores what the player sees there (and a ray
  // that grazes an edge may meet the front face on one cast and miss it on the next).
  const Node& body = object->GetNode();
  // The brush size is in the object's own units. Subtracting two transformed points cancels the
  // position and leaves the world length: at scale 2 a brush of 0.3 becomes 0.6, and the slack
  // 0.15.
  const float brushWorld = (body.TransformPoint({object->BrushSize(), 0.0f, 0.0f}) - body.TransformPoint({})).Magnitude();
  const float slack = 0.25f * brushWorld;
  // Indices, not positions, so that each seen vertex can later be compared in both shapes.
  std::vector<std::size_t> seen;
  {
    const Mat4 world = object->GetNode().LocalToWorldMatrix();
    for (std::size_t k = 0; k < crumpled.size(); ++k) {
      const Vec3 p = world.MultiplyPoint3x4(crumpled[k]);
      RaycastHit hit;
      const float d = (p - eye).Magnitude();
      // The ray normally meets the surface at the vertex itself, so a hit within 0.2% of its
      // distance still counts as seen: at distance 5, from 4.99 on. A ray that meets nothing has
      // slipped past an edge with nothing in front.
      if (!Physics::Raycast(engine, eye, p - eye, hit) || hit.distance >= d - 0.002f * d) seen.push_back(k);
    }
  }

  // Every aim the player can take, over the object's turns.
  HammerRotator& rotator = *refs.hammerRotator;
  std::vector<Vec3> landings;  // in the object's own space
  // The small addend keeps a quotient such as 5.9999 from losing a step. A range of 60 degrees
  // gives 6 steps and 7 positions; 65 gives the same 7, leaving the last 5 degrees unsampled.
  const int sweeps = static_cast<int>(std::floor((rotator.maxAngle - rotator.minAngle) / SWEEP_STEP + 1e-3f));
  for (float t : AIM_TILTS)
    for (int j = 0; j <= sweeps; ++j)
      for (int k = 0; k < AIM_TURNS; ++k) {
        const float yaw = rotator.minAngle + SWEEP_STEP * static_cast<float>(j);
        // Tilt, turn and sweep are all set before the ray is cast, and no frame runs between aims,
        // so the game's own updates cannot shift the pose.
        tilt.Tilt(t);
        turn(360.0f * static_cast<float>(k) / AIM_TURNS);
        rotator.Face(yaw);
        ++out.aims;
        RaycastHit hit;
        if (!refs.deform->IsCollides(hit)) {
          ++out.missed;
          continue;
        }
        if (Hidden(engine, refs.camera->Position(), refs.camera->Right(), refs.camera->Up(), hit.point, slack)) ++out.unseen;
        // Converted while the turn of this aim is still set, which makes landings from different
        // turns comparable. Landings counted as unseen are kept as well.
        landings.push_back(object->GetNode().InverseTransformPoint(hit.point));
      }
  // In the object's own units like the landings, unlike brushWorld, and squared to spare a root
  // per comparison.
  const float brush = object->BrushSize(), reach2 = brush * brush;
  std::size_t restorable = 0;
  // A vertex is restorable if one landing lies within a brush of its crumpled or its intact place;
  // the first such landing settles it.
  for (std::size_t k : seen) {
    for (const Vec3& p : landings)
      if ((p - crumpled[k]).SqrMagnitude() <= reach2 || (p - intact[k]).SqrMagnitude() <= reach2) {
        ++restorable;
        break;
      }
  }
  // With no seen vertex the share is 0, which reads as nothing reachable and not as unmeasured,
  // for which a negative value stands.
  out.reachable = seen.empty() ? 0.0 : static_cast<double>(restorable) / static_cast<double>(seen.size());
  rt.Quit();
  std::filesystem::remove_all(dataDir, ec);
  return out;
}

namespace {

std::string FramingFile(const std::string& scratchDir, int level) {
  return scratchDir + "/framing-" + std::to_string(level) + ".txt";
}

std::string Percent(double share) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * share);
  return buf;
}

std::string SizeName(const ScreenSize& s) { return std::to_string(s.width) + " x " + std::to_string(s.height); }

}  // namespace

Result<void> SaveFraming(const std::string& scratchDir, int level, const FramingResult& r) {
  std::ofstream out(FramingFile(scratchDir, level));
  // Seventeen significant digits bring a double back exactly, so loaded figures compare with the
  // limits just as the measured ones did.
  out.precision(17);
  out << r.aims << " " << r.missed << " " << r.unseen << " " << r.reachable << " " << r.outside.size();
  // Needs a hammer flag for each outside share; CheckFraming adds one of each per screen.
  for (std::size_t i = 0; i < r.outside.size(); ++i) out << " " << r.outside[i] << " " << (r.hammerInView[i] ? 1 : 0);
  out << "\n";
  if (!out) return Fail("cannot write " + FramingFile(scratchDir, level));
  return {};
}

Result<FramingResult> LoadFraming(const std::string& scratchDir, int level) {
  std::ifstream in(FramingFile(scratchDir, level));
  FramingResult r;
  std::size_t n = 0;
  // The cap on the count rejects a damaged file before its entries are read.
  if (!(in >> r.aims >> r.missed >> r.unseen >> r.reachable >> n) || n > 64)
    return Fail("no framing figures in " + FramingFile(scratchDir, level));
  for (std::size_t i = 0; i < n; ++i) {
    double outside = 0;
    int shows = 0;
    if (!(in >> outside >> shows)) return Fail("framing figures cut short in " + FramingFile(scratchDir, level));
    r.outside.push_back(outside);
    r.hammerInView.push_back(shows != 0);
  }
  return r;
}

std::vector<std::string> FramingFaults(const FramingResult& r, const std::vector<ScreenSize>& sizes) {
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < r.outside.size() && i < sizes.size(); ++i) {
    // A share exactly at the limit passes.
    if (r.outside[i] > FRAMING_OUTSIDE_MOST)
      faults.push_back(Percent(r.outside[i]) + " of the object outside the play area at " + SizeName(sizes[i]));
    if (r.hammerInView[i]) faults.push_back("the resting hammer shows in the opening view at " + SizeName(sizes[i]));
  }
  if (r.missed) faults.push_back(std::to_string(r.missed) + " of " + std::to_string(r.aims) + " aims land no strike");
  if (r.unseen) faults.push_back(std::to_string(r.unseen) + " strikes land behind the surface seen under the hammer");
  // A negative share means reach was not measured and raises no fault.
  if (r.reachable >= 0.0 && r.reachable < REACHABLE_LEAST)
    faults.push_back(Percent(r.reachable) + " of the seen surface reachable, under " + Percent(REACHABLE_LEAST));
  return faults;
}

// Words, levels and results run in parallel, so the first two need at least as many entries as the
// results. Levels are 0-based and printed from 1.
std::string FramingTable(const std::vector<std::string>& words, const std::vector<int>& levels,
                         const std::vector<FramingResult>& results, const std::vector<ScreenSize>& sizes) {
  std::ostringstream md;
  md << "\nFraming and reach: the largest share of the object outside the play area over every tilt, turn and shape, per "
        "screen; the share of the surface seen in the opening view that some strike reaches; aims that land nothing.\n\n";
  md << "| # | word |";
  for (const ScreenSize& s : sizes) md << " " << SizeName(s) << " |";
  md << " reachable | aims missed |\n|---|---|";
  for (std::size_t i = 0; i < sizes.size(); ++i) md << "---|";
  md << "---|---|\n";
  std::vector<double> reach;
  for (std::size_t k = 0; k < results.size(); ++k) {
    const FramingResult& r = results[k];
    md << "| " << levels[k] + 1 << " | " << words[k] << " |";
    for (std::size_t i = 0; i < sizes.size(); ++i)
      md << " " << (i < r.outside.size() ? Percent(r.outside[i]) : std::string("n/a"))
         << (i < r.hammerInView.size() && r.hammerInView[i] ? ", hammer shows" : "") << " |";
    md << " " << (r.reachable < 0.0 ? std::string("n/a") : Percent(r.reachable)) << " | " << r.missed << " of " << r.aims
       << " |\n";
    // Unmeasured levels stay out of the minimum and the median.
    if (r.reachable >= 0.0) reach.push_back(r.reachable);
  }
  if (!reach.empty()) {
    std::sort(reach.begin(), reach.end());
    const std::size_t n = reach.size();
    // An even count takes the mean of the middle two: 0.90, 0.94, 0.96 and 0.99 give 0.95.
    const double median = n % 2 ? reach[n / 2] : 0.5 * (reach[n / 2 - 1] + reach[n / 2]);
    // The "at least" and "at most" figures are the fixed limits, printed whether or not the levels
    // meet them.
    md << "\nReachable share of the seen surface: min " << Percent(reach.front()) << ", median " << Percent(median)
       << " (at least " << Percent(REACHABLE_LEAST) << " on every level); at most " << Percent(FRAMING_OUTSIDE_MOST)
       << " of the object outside the play area on every screen.\n";
  }
  return md.str();
}

}  // namespace qb
