// The state machine an Animator plays: named states that each play one clip, bool
// parameters, and transitions that fire when their conditions hold (optionally only
// once the current clip has played to an exit time). Transitions are instant: the
// hammer's strike and rest poses need no blending. Plain data, shared read-only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace qb {

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: the state holds its pose
  float speed = 1.0f;
};

struct AnimatorTransition {
  static constexpr int ANY_STATE = -1;
  int from = ANY_STATE;
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the current state's clip
};

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

class AnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f) {
    states.push_back({name, std::move(clip), speed});
    return static_cast<int>(states.size()) - 1;
  }
  void AddBool(const std::string& name, bool defaultValue = false) { parameters.push_back({name, defaultValue}); }
  void AddTransition(int from, int to, std::vector<AnimatorCondition> conditions, bool hasExitTime = false,
                     float exitTime = 1.0f) {
    transitions.push_back({from, to, std::move(conditions), hasExitTime, exitTime});
  }
};

}  // namespace qb
