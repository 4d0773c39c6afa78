// The strike input: every frame it casts the aim ray from the hammer's hit point, aims
// the hammer and the hit cursor at the point where the ray meets the level object and,
// while a finger is on the screen outside the UI, strikes that point at a pace counted
// in frames. With the player's tap-to-strike switch on, each tap on the object is one
// swing whose strike lands when a held finger's first one would, and taps during a swing
// are not counted, so there is at most one strike per interval. It keeps the restored
// fraction the object last reported (the level result and the tutorial read it) and
// plays the reveal at a win.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec4.h"
#include "platform/mesh/RaycastHit.h"

namespace qb {

class Node;
class Image;
class DeformationControl;
class HammerItem;
class HammerEffectController;
class UITouchChecker;

class TestDeform : public Component {
 public:
  static constexpr const char* HIT_PARAMETER = "IsHit";
  // What one qualifying frame adds to the strike timer (in float, on purpose: the
  // default interval 0.15 is reached on the 16th addition, so every 17th frame strikes).
  static constexpr float TIMER_STEP = 0.01f;

  // --- authored ---
  ObjectTemplate _revealEffectPrefab;
  DeformationControl* _deform = nullptr;
  float _BrushSize = 0.1f;
  float _BrushPower = 0.25f;
  // The view the player sees the object in: a strike lands on the surface seen under
  // the hammer's aim. Optional; without it the aim ray's own hit is struck.
  Node* _Camera = nullptr;
  bool _IsCamera = false;      // nothing reads it
  Image* _Progress = nullptr;  // nothing reads it
  std::vector<Color> _Colors;  // a colour gradient; nothing reads it
  float _Sens = 2.0f;          // nothing reads it
  HammerItem* hammer = nullptr;
  Node* hitCursor = nullptr;
  float timeTickRate = 0.01f;
  HammerEffectController* _hammerRotator = nullptr;
  UITouchChecker* _touchChecker = nullptr;

  // --- state ---
  float timeTmp = 0.0f;
  // The last restored fraction the bound object reported.
  float DeformationFactor = 0.0f;
  bool isLockInput = false;
  bool IsPointerCollides = false;
  bool IsAngleChanged = false;  // nothing reads or writes it
  bool IsHit = false;
  Event<float> OnPointRestored;  // nothing raises it

  DeformationControl* Deform() const { return _deform; }
  void Lock(bool value) { isLockInput = value; }
  // Binds to the level object just created and starts its fraction at 0.
  void UpdateValues();
  void CheckDeformValue(float value) { DeformationFactor = value; }
  void PlayRevealEffect();
  bool IsTouchMoved() const;

  void Start() override;
  void Update() override;

  // Where a strike would land now: the aim ray's hit as the player sees it (the first
  // surface on the line of sight through it), or, when the ray misses the object, the
  // seen surface nearest the aim.
  bool IsCollides(RaycastHit& hit) const;
  Quat CalculateLookAngle(const RaycastHit& hit) const;

  // Strikes landed this run and the frame of the last one (-1 before the first), so
  // QA can see the pace.
  int StrikeCount() const { return _strikes; }
  int LastStrikeFrame() const { return _lastStrikeFrame; }
  // The player's tap-to-strike switch (off without a player).
  bool TapToStrike() const;

 private:
  void UpdateBehaviour();
  void Strike(const RaycastHit& hit);
  // One frame of tap-to-strike: a tap starts a swing, the swing's end strikes.
  void TapStep(const RaycastHit* hit);
  bool TappedNow() const;
  bool _tapSwing = false;
  bool Deformable(const RaycastHit& hit) const;
  bool SeenNearest(const Vec3& at, RaycastHit& hit) const;
  int _strikes = 0;
  int _lastStrikeFrame = -1;
};

}  // namespace qb
