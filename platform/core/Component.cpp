/*
 * Passes a component's calls on to the engine, which it reaches through its node; the only state
 * handled here is the component's own flags. The constructor leaves the node pointer null, so
 * nothing here that needs the engine may run from a subclass constructor.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace qb {

Engine& Component::GetEngine() const { return _node->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  // Setting the current value again ends here, so the engine hears of changes only.
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Until the component is awoken, and once it is destroyed, only the flag changes.
  if (!_awoken || _destroyed) return;
  if (enabled && _node->ActiveInHierarchy()) {
    GetEngine().EnableComponent(this);
  } else if (!enabled) {
    // Unlike enabling, this goes to the engine even when the node is inactive.
    GetEngine().DisableComponent(this);
  }
}

// The flags come first, so a destroyed component answers false without touching its node.
bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _node->ActiveInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) { return GetEngine().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineHandle handle) { GetEngine().StopRoutine(handle); }

void Component::RegisterMethod(const std::string& name, std::function<void()> method) {
  GetEngine().RegisterMethod(this, name, std::move(method));
}
void Component::Invoke(const std::string& name, float seconds) { GetEngine().Invoke(this, name, seconds); }
void Component::CancelInvoke(const std::string& name) { GetEngine().CancelInvoke(this, name); }
bool Component::IsInvoking(const std::string& name) const { return GetEngine().IsInvoking(this, name); }

const Time& Component::GetTime() const { return GetEngine().GetTime(); }
Input& Component::GetInput() const { return GetEngine().GetInput(); }
Random& Component::GetRandom() const { return GetEngine().GetRandom(); }
Services& Component::GetServices() const { return GetEngine().GetServices(); }
Strings& Component::GetStrings() const { return GetEngine().GetStrings(); }
void Component::Log(const std::string& line) const { GetEngine().Log().Write(line); }

}  // namespace qb
