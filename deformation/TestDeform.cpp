#include "deformation/TestDeform.h"

#include "deformation/DeformationControl.h"
#include "deformation/UITouchChecker.h"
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
  RaycastHit hit;
  IsPointerCollides = IsCollides(hit);
  if (!IsPointerCollides) return;
  Quat look = CalculateLookAngle(hit);
  if (hitCursor) {
    hitCursor->SetPosition(hit.point);
    hitCursor->SetRotation(look);
  }
  _hammerRotator->SetLookPoint(look, hit.point, !GetInput().GetMouseButton(0));
  if (!IsTouchMoved()) return;
  IsHit = true;
  if (hitCursor) hitCursor->SetActive(true);
  if (timeTmp >= timeTickRate) {
    // The object the ray met, which is the bound one in play.
    ++_strikes;
    _lastStrikeFrame = GetTime().frameCount;
    hit.node->GetComponent<DeformationControl>()->RestorePoint(hit.point, _BrushSize, _BrushPower);
    hammer->onStrike.Raise();
    timeTmp = 0.0f;
  } else {
    timeTmp = timeTmp + TIMER_STEP;
  }
}

bool TestDeform::IsTouchMoved() const {
  if (GetInput().TouchCount() == 0) return false;
  return !(_touchChecker && _touchChecker->IsTouched());
}

bool TestDeform::IsCollides(RaycastHit& hit) const {
  if (!hammer) return false;
  if (!Physics::Raycast(GetEngine(), hammer->HitPoint(), hammer->HitDirection(), hit)) return false;
  return hit.node && hit.node->GetComponent<DeformationControl>() != nullptr;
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
