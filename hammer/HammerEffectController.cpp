#include "hammer/HammerEffectController.h"

#include <algorithm>
#include <cmath>

#include "economy/HammerDataItem.h"
#include "economy/HammersStore.h"
#include "hammer/HammerSkinChanger.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace qb {

namespace {
// A passive aim (no finger held) only turns the hammer when it is this far off, so
// an idle hammer does not wobble with every small change of the surface normal.
constexpr float PASSIVE_TURN_THRESHOLD = 25.0f;
constexpr float SAME_ROTATION_DOT = 1.0f - 1e-6f;
constexpr float RAD_TO_DEG = 57.29578f;
}  // namespace

void HammerEffectController::Init() {
  if (_hammerOrigin) {
    _originalPosition = _hammerOrigin->Position();
    _originaRotation = _hammerOrigin->Rotation();
  }
  IsStopped = false;
  IsBlocked = false;
  // Init runs once per scene; a second call must not make every selection switch twice.
  if (_store && !_subscribed) {
    _store->OnHammerSelected.Subscribe([this](HammerDataItem* item) { ChangeSkin(item); });
    _subscribed = true;
  }
}

void HammerEffectController::SetLookPoint(const Quat& _lookRotation, const Vec3& _lookPosition, bool _isPassiveState) {
  if (IsBlocked) return;
  _targetPosition = _lookPosition;
  if (_isPassiveState && _hammerOrigin) {
    float d = Quat::Dot(_lookRotation, _hammerOrigin->Rotation());
    if (d > SAME_ROTATION_DOT) return;
    float angle = 2.0f * std::acos(std::min(std::fabs(d), 1.0f)) * RAD_TO_DEG;
    if (angle <= PASSIVE_TURN_THRESHOLD) return;
  }
  _targetRotation = _lookRotation;
}

void HammerEffectController::ResetLookPoint() {
  if (restPose) {
    _originalPosition = restPose->Position();
    _originaRotation = restPose->Rotation();
  }
  _targetPosition = _originalPosition;
  _targetRotation = _originaRotation;
}

void HammerEffectController::ChangeSkin(HammerDataItem* _hammer) {
  // The store raises its event with no item for items that are not hammers.
  if (!_hammer || !_skinChanger) return;
  _skinChanger->SetSkin(_hammer->HammerId());
}

void HammerEffectController::FixedUpdate() {
  if (IsStopped || !_hammerOrigin) return;
  float dt = GetTime().fixedDeltaTime;
  _hammerOrigin->SetRotation(Quat::RotateTowards(_hammerOrigin->Rotation(), _targetRotation, turningRate * dt));
  _hammerOrigin->SetPosition(Vec3::MoveTowards(_hammerOrigin->Position(), _targetPosition, movingSpeed * dt));
}

}  // namespace qb
