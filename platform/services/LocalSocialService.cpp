#include "platform/services/LocalSocialService.h"

#include "platform/core/DebugLog.h"

namespace qb {

void LocalSocialService::Initialise(std::function<void()> onComplete) { _pending.push_back(std::move(onComplete)); }

void LocalSocialService::ActivateApp() {
  ++_activations;
  if (_log) _log->Write("[Social] App activated");
}

void LocalSocialService::Tick(Engine&) {
  if (_pending.empty()) return;
  // Callbacks may start another initialisation; that one answers on the next tick.
  std::vector<std::function<void()>> due;
  due.swap(_pending);
  if (!_failInitialisation) _initialised = true;
  for (auto& callback : due)
    if (callback) callback();
}

}  // namespace qb
