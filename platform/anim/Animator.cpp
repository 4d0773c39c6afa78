/*
 * Runs a controller's states over time and writes the current clip's pose to the nodes. Update
 * feeds the frame's time to Advance, which fires the events passed, tries transitions and then
 * poses. A new state is entered through Enter, which restarts the clock and poses at once, even in
 * the middle of a SetBool or an event handler. `_state` is -1 while no state is entered, and code
 * that indexes the states checks for that first. `_time` runs on without wrapping; LocalTime folds
 * it for posing.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace qb {

namespace {
// A clip played far faster than the frame rate would fire its events thousands of
// times in one frame; nobody can hear or see more than this many passes.
constexpr int MAX_LOOPS_PER_ADVANCE = 64;
}  // namespace

void Animator::Awake() { Rebind(); }

void Animator::Update() { Advance(GetTime().deltaTime); }

// A controller assigned after Awake needs this call to fill the parameters and enter the default
// state. A default index out of range leaves `_state` at -1, so nothing plays.
void Animator::Rebind() {
  _bools.clear();
  _state = -1;
  _time = 0.0f;
  if (!controller) return;
  for (const auto& p : controller->parameters) _bools[p.name] = p.defaultValue;
  if (controller->defaultState >= 0 && controller->defaultState < static_cast<int>(controller->states.size()))
    Enter(controller->defaultState);
  TryTransitions();
}

void Animator::SetBool(const std::string& name, bool value) {
  auto it = _bools.find(name);
  if (it == _bools.end()) {
    // Once per animator: a misspelt parameter set every frame would flood the log.
    if (!_warned) Log("Animator: no parameter '" + name + "' on " + GetNode().Name());
    _warned = true;
    return;
  }
  if (it->second == value) return;
  it->second = value;
  TryTransitions();
}

bool Animator::GetBool(const std::string& name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layerIndex) const {
  std::vector<AnimatorClipInfo> out;
  if (layerIndex != 0 || !controller || _state < 0) return out;
  const auto& clip = controller->states[static_cast<std::size_t>(_state)].clip;
  if (clip) out.push_back({clip.get(), 1.0f});
  return out;
}

std::string Animator::CurrentStateName() const {
  if (!controller || _state < 0) return "";
  return controller->states[static_cast<std::size_t>(_state)].name;
}

float Animator::NormalizedTime() const {
  if (!controller || _state < 0) return 0.0f;
  const auto& clip = controller->states[static_cast<std::size_t>(_state)].clip;
  if (!clip || clip->length <= 0.0f) return 0.0f;
  // Not wrapped: a looping 2-second clip gives 2.5 after 5 seconds, so an exit time of 1 stays
  // reached after the first pass.
  return _time / clip->length;
}

void Animator::Enter(int state) {
  _state = state;
  _time = 0.0f;
  _eventsAtStartDue = true;
  ApplyPose();
}

// Transitions are tried in the controller's order and the first that holds wins. The scan then
// restarts from the new state, so a chain from A through B to C can finish within one call.
void Animator::TryTransitions() {
  if (!controller || _state < 0) return;
  // Bounded, so two states whose transitions both hold cannot spin forever.
  for (std::size_t guard = 0; guard <= controller->states.size(); ++guard) {
    bool moved = false;
    for (const auto& t : controller->transitions) {
      if (t.to < 0 || t.to >= static_cast<int>(controller->states.size())) continue;
      // Without this skip an any-state transition would restart its own target on every call while
      // its conditions hold.
      if (t.from == AnimatorTransition::ANY_STATE) {
        if (t.to == _state) continue;
      } else if (t.from != _state) {
        continue;
      }
      bool holds = true;
      for (const auto& c : t.conditions)
        if (GetBool(c.parameter) != c.value) holds = false;
      // Enter sets the clock to 0, so a positive exit time stops a chain until the new clip has
      // played that far. A state without a clip stays at 0 and does not reach it.
      if (holds && t.hasExitTime && NormalizedTime() < t.exitTime) holds = false;
      if (!holds) continue;
      Enter(t.to);
      moved = true;
      break;
    }
    if (!moved) return;
  }
}

void Animator::Advance(float dt) {
  if (!controller || _state < 0) return;
  const AnimatorState& st = controller->states[static_cast<std::size_t>(_state)];
  std::shared_ptr<const AnimationClip> clip = st.clip;  // kept alive while events run
  float from = _time;
  _time += dt * speed * st.speed;
  if (clip) {
    bool includeFrom = _eventsAtStartDue;
    _eventsAtStartDue = false;
    int stateBefore = _state;
    FireEvents(*clip, from, _time, includeFrom);
    if (_state != stateBefore) return;  // an event handler switched the state
  }
  TryTransitions();
  ApplyPose();
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
  if (clip.events.empty() || to < from) return;
  int state = _state;
  // Open at `from` and closed at `to`, so an event on a frame boundary fires once: with steps 0 to
  // 0.5 and 0.5 to 1, one at 0.5 belongs to the first. includeFrom closes the start too, for
  // events at time 0.
  auto due = [&](float at) { return (at > from || (includeFrom && at >= from)) && at <= to; };
  if (!clip.loop || clip.length <= 0.0f) {
    for (const auto& e : clip.events) {
      if (e.time > clip.length && clip.length > 0.0f) continue;
      if (due(e.time)) Dispatch(e);
      if (_state != state) return;
    }
    return;
  }
  int first = static_cast<int>(std::floor(from / clip.length));
  int last = static_cast<int>(std::floor(to / clip.length));
  if (last - first > MAX_LOOPS_PER_ADVANCE) first = last - MAX_LOOPS_PER_ADVANCE;
  for (int cycle = first; cycle <= last; ++cycle)
    for (const auto& e : clip.events) {
      if (e.time > clip.length) continue;
      // Event times are laid out on the unwrapped clock: in a 1-second clip going from 0.9 to 2.1,
      // an event at 0.5 is tested at 0.5, 1.5 and 2.5 and fires at 1.5.
      if (due(static_cast<float>(cycle) * clip.length + e.time)) Dispatch(e);
      if (_state != state) return;
    }
}

void Animator::Dispatch(const AnimationEvent& e) {
  onAnimationEvent.Raise(e);
  for (const auto& c : GetNode().Components())
    if (c->IsActiveAndEnabled())
      if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) r->OnAnimationEvent(e);
}

void Animator::ApplyPose() {
  if (!controller || _state < 0) return;
  const auto& clip = controller->states[static_cast<std::size_t>(_state)].clip;
  if (!clip) return;
  float t = clip->LocalTime(_time);
  for (const auto& track : clip->tracks) {
    Node* n = TrackNode(track.path);
    if (!n) continue;
    TransformKey k = AnimationClip::Sample(track, t);
    if (track.animatePosition) n->SetLocalPosition(k.position);
    if (track.animateRotation) n->SetLocalRotation(k.rotation);
    if (track.animateScale) n->SetLocalScale(k.scale);
  }
}

// Looked up each time rather than kept: the driven children may be replaced (skins).
Node* Animator::TrackNode(const std::string& path) {
  if (path.empty()) return &GetNode();
  return GetNode().Find(path);
}

}  // namespace qb
