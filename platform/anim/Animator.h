// Plays an AnimatorController on its node: keeps the bool parameters, switches states
// as transitions allow, advances the current clip by the frame's game time, poses the
// driven nodes and fires the clip's events. Whoever sets a parameter sees the state
// change at once, so a query of the current clip in the same frame agrees with it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class Node;

struct AnimatorClipInfo {
  const AnimationClip* clip = nullptr;
  float weight = 1.0f;
};

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;
  Event<const AnimationEvent&> onAnimationEvent;

  void Awake() override;
  void Update() override;

  void SetBool(const std::string& name, bool value);
  // False for a parameter the controller does not have.
  bool GetBool(const std::string& name) const;

  // The clips playing on a layer (only layer 0 exists): the current state's clip, if any.
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layerIndex) const;
  // Empty when there is no controller.
  std::string CurrentStateName() const;
  // Seconds played in the current state over the clip's length.
  float NormalizedTime() const;

  // Advances by dt seconds of game time (what Update does with the frame's duration).
  void Advance(float dt);
  // Starts over from the default state with the default parameters.
  void Rebind();

 private:
  void Enter(int state);
  void TryTransitions();
  void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
  void Dispatch(const AnimationEvent& e);
  void ApplyPose();
  Node* TrackNode(const std::string& path);

  std::map<std::string, bool> _bools;
  int _state = -1;
  float _time = 0.0f;
  bool _eventsAtStartDue = false;  // a fresh state fires its events at time 0 on its first advance
  bool _warned = false;
};

}  // namespace qb
