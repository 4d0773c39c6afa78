// Glides the hammer's root node, one fixed step at a time, towards the point and
// rotation the strike input aims at; the level controller and the tutorial park it at
// its rest pose, block it and stop it. It also passes the store's skin choice on.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace qb {

class Node;
class HammersStore;
class HammerSkinChanger;
class HammerDataItem;

class HammerEffectController : public Component {
 public:
  // --- authored ---
  HammersStore* _store = nullptr;
  HammerSkinChanger* _skinChanger = nullptr;
  Node* _hammerOrigin = nullptr;
  float turningRate = 10.0f;  // degrees per second
  float movingSpeed = 0.7f;   // world units per second
  // Optional: a node that carries the rest pose with the view, so the hammer waits out
  // of sight at whatever tilt the player left; each reset reads the pose from it anew.
  const Node* restPose = nullptr;

  // Suspends the glide: the hammer stays where it is while its targets may change.
  bool IsStopped = false;
  // Ignores look points; the strike input and the drag turn do nothing while set.
  bool IsBlocked = true;

  // Records the rest pose, clears both flags and follows the store's selection.
  void Init();
  void SetLookPoint(const Quat& _lookRotation, const Vec3& _lookPosition, bool _isPassiveState);
  void ResetLookPoint();
  void ChangeSkin(HammerDataItem* _hammer);

  void FixedUpdate() override;

  Quat TargetRotation() const { return _targetRotation; }
  Vec3 TargetPosition() const { return _targetPosition; }
  Vec3 OriginalPosition() const { return _originalPosition; }

 private:
  Quat _targetRotation;
  Vec3 _targetPosition;
  Vec3 _originalPosition;
  Quat _originaRotation;
  bool _subscribed = false;
};

}  // namespace qb
