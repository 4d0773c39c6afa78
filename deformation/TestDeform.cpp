#include "deformation/TestDeform.h"

#include <algorithm>
#include <cmath>

#include "deformation/DeformationControl.h"
#include "deformation/UITouchChecker.h"
#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "hammer/HammerEffectController.h"
#include "hammer/HammerItem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/mesh/Physics.h"

namespace qb {

namespace {

// A node on its way out (its own or an ancestor's destroy is queued) is no longer
// the level object in play.
bool InPlay(const Node& n) {
  if (!n.ActiveInHierarchy()) return false;
  for (const Node* p = &n; p; p = p->Parent())
    if (p->IsDestroyed()) return false;
  return true;
}

// What the strike just did to the object, for what answers it.
HammerStrike Answered(const RaycastHit& hit, const DeformationControl& struck, float power, const Vec3& direction) {
  HammerStrike s;
  s.point = hit.point;
  s.normal = hit.normal;
  s.direction = direction;
  s.object = hit.node;
  s.triangle = hit.triangleIndex;
  // Exactly 0 when nothing was restored, whatever the brush reached.
  const float reach = static_cast<float>(struck.LastTouched()) * power;
  const float removed = struck.LastRemoved();
  s.yield = removed > 0.0f && reach > 0.0f ? std::clamp(removed / reach, 0.0f, 1.0f) : 0.0f;
  return s;
}

}  // namespace

void TestDeform::Start() {
  if (hitCursor) hitCursor->SetActive(true);
}

void TestDeform::Update() {
  IsHit = false;
  IsPointerCollides = false;
  if (hitCursor && hitCursor->ActiveSelf()) hitCursor->SetActive(false);
  if (_hammerRotator && !_hammerRotator->IsBlocked && !isLockInput) UpdateBehaviour();
  if (hammer && hammer->Animator()) hammer->Animator()->SetBool(HIT_PARAMETER, IsHit);
}

void TestDeform::UpdateBehaviour() {
  const bool taps = TapToStrike();
  if (!taps) _tapSwing = false;
  RaycastHit hit;
  IsPointerCollides = IsCollides(hit);
  if (!IsPointerCollides) {
    if (taps) TapStep(nullptr);
    return;
  }
  Quat look = CalculateLookAngle(hit);
  if (hitCursor) {
    hitCursor->SetPosition(hit.point);
    hitCursor->SetRotation(look);
  }
  _hammerRotator->SetLookPoint(look, hit.point, !GetInput().GetMouseButton(0));
  if (taps) {
    TapStep(&hit);
    return;
  }
  if (!IsTouchMoved()) return;
  IsHit = true;
  if (hitCursor) hitCursor->SetActive(true);
  if (timeTmp >= timeTickRate) {
    Strike(hit);
    timeTmp = 0.0f;
  } else {
    timeTmp = timeTmp + TIMER_STEP;
  }
}

void TestDeform::Strike(const RaycastHit& hit) {
  // The object the ray met, which is the bound one in play.
  ++_strikes;
  _lastStrikeFrame = GetTime().frameCount;
  DeformationControl& struck = *hit.node->GetComponent<DeformationControl>();
  struck.RestorePoint(hit.point, _BrushSize, _BrushPower);
  hammer->onStrike.Raise(Answered(hit, struck, _BrushPower, hammer->HitDirection()));
}

// The swing counts frames with the hold's own timer, so a tap's strike lands on the same
// frame a held finger's first strike would, and the next tap is taken once it has.
void TestDeform::TapStep(const RaycastHit* hit) {
  if (!_tapSwing && hit && TappedNow()) {
    _tapSwing = true;
    timeTmp = 0.0f;
  }
  if (!_tapSwing) return;
  IsHit = hit != nullptr;
  if (hitCursor && IsHit) hitCursor->SetActive(true);
  if (timeTmp >= timeTickRate) {
    // A swing that ends off the object strikes nothing.
    if (hit) Strike(*hit);
    timeTmp = 0.0f;
    _tapSwing = false;
  } else {
    timeTmp = timeTmp + TIMER_STEP;
  }
}

bool TestDeform::TappedNow() const {
  bool began = false;
  for (const Touch& t : GetInput().Touches()) began = began || t.phase == TouchPhase::Began;
  return began && !(_touchChecker && _touchChecker->IsTouched());
}

bool TestDeform::TapToStrike() const {
  const PlayerSettings* settings = Player::Singletone ? Player::Singletone->Settings() : nullptr;
  return settings && settings->TapToStrikeValue();
}

bool TestDeform::IsTouchMoved() const {
  if (GetInput().TouchCount() == 0) return false;
  return !(_touchChecker && _touchChecker->IsTouched());
}

bool TestDeform::Deformable(const RaycastHit& hit) const {
  return hit.node && hit.node->GetComponent<DeformationControl>() != nullptr;
}

bool TestDeform::IsCollides(RaycastHit& hit) const {
  if (!hammer) return false;
  const Vec3 origin = hammer->HitPoint(), direction = hammer->HitDirection();
  RaycastHit aimed;
  const bool met = Physics::Raycast(GetEngine(), origin, direction, aimed) && Deformable(aimed);
  if (!_Camera) {
    if (met) hit = aimed;
    return met;
  }
  if (!met) {
    // Where the aim passes the object's centre.
    Vec3 at = _deform ? _deform->GetNode().Position() : origin + direction;
    const Vec3 d = direction.Normalized();
    if (d.SqrMagnitude() > 0.5f) at = origin + d * Vec3::Dot(at - origin, d);
    return SeenNearest(at, hit);
  }
  // The aim comes from beside the eye: what it meets may lie behind something the player
  // sees in front of it, and the hammer's head is seen over that front surface. A line
  // of sight that slips through the edge it was cast at searches around it.
  if (SeenNearest(aimed.point, hit)) return true;
  hit = aimed;
  return true;
}

// The object as seen through `at`, or, where the line of sight through it misses (the
// aim passed through the gap of a pair or by a thin edge), the seen surface nearest it,
// searched ring by ring outward on the screen, so some strike lands at every tilt and
// sweep.
bool TestDeform::SeenNearest(const Vec3& at, RaycastHit& hit) const {
  const Vec3 eye = _Camera->Position();
  const Vec3 toward = at - eye;
  const float far = toward.Magnitude();
  if (!(far > 1e-4f)) return false;
  const Vec3 right = _Camera->Right(), up = _Camera->Up();
  constexpr int RINGS = 24, SPOKES = 16;
  constexpr float STEP = 0.02f;  // of the distance to the aim, per ring
  // The first line of sight goes straight at the point, which lies on an edge of the
  // surface as often as not: a ray cast exactly along a shared edge can slip between
  // its two triangles, so lines a hair to each side are cast too and the nearest wins.
  const float hair = 1e-4f * far;
  bool found = false;
  for (const Vec3 side : {Vec3{}, right * hair, right * -hair, up * hair, up * -hair}) {
    RaycastHit seen;
    if (Physics::Raycast(GetEngine(), eye, at + side - eye, seen) && Deformable(seen) &&
        (!found || seen.distance < hit.distance)) {
      hit = seen;
      found = true;
    }
  }
  if (found) return true;
  for (int ring = 1; ring <= RINGS; ++ring) {
    const int spokes = SPOKES;
    for (int k = 0; k < spokes; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(spokes);
      const float r = STEP * static_cast<float>(ring) * far;
      const Vec3 through = at + right * (r * std::cos(a)) + up * (r * std::sin(a));
      RaycastHit seen;
      if (Physics::Raycast(GetEngine(), eye, through - eye, seen) && Deformable(seen)) {
        hit = seen;
        return true;
      }
    }
  }
  return false;
}

Quat TestDeform::CalculateLookAngle(const RaycastHit& hit) const {
  Vec3 n = hit.normal;
  Vec3 r = GetNode().Right();
  Vec3 t = Vec3::Cross(-n, r);
  if (t.y < 0.0f) t = -t;
  // The forward is the hit point taken as a vector plus the tangent, as the hammer's
  // authored pose expects; with the object near the origin it points outwards.
  return Quat::LookRotation(hit.point + t, n);
}

void TestDeform::UpdateValues() {
  // The newest deformable object in play is the one the level controller just made;
  // the previous level's object may still be waiting for its end-of-frame destroy.
  DeformationControl* found = nullptr;
  for (DeformationControl* d : GetEngine().FindObjectsOfType<DeformationControl>())
    if (InPlay(d->GetNode())) found = d;
  _deform = found;
  DeformationFactor = 0.0f;
  if (!_deform) {
    Log("[TestDeform] No deformable object in play");
    return;
  }
  _BrushSize = _deform->BrushSize();
  _BrushPower = _deform->BrushPower();
  timeTickRate = _deform->TimeTickRate();
  _deform->onRestore.Subscribe([this](float value) { CheckDeformValue(value); });
}

void TestDeform::PlayRevealEffect() {
  if (!_deform) return;
  if (_revealEffectPrefab.Valid()) {
    Node* effect = GetEngine().Instantiate(_revealEffectPrefab);
    effect->SetPosition(_deform->GetNode().Position());
  }
  _deform->RevealOriginalMesh();
}

}  // namespace qb
