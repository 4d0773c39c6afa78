// The social-network service of our own builds: nothing leaves the device. Initialising
// completes on the next frame's tick (as a real service answers later, on the main
// thread); an app activation is written to the debug log. It can be told to fail its
// initialisation so that the game's failure path can be exercised.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/services/SocialService.h"

namespace qb {

class DebugLog;

class LocalSocialService : public SocialService, public EngineModule {
 public:
  explicit LocalSocialService(DebugLog* log) : _log(log) {}

  bool IsInitialised() const override { return _initialised; }
  void Initialise(std::function<void()> onComplete) override;
  void ActivateApp() override;

  void Tick(Engine& engine) override;

  void SetFailInitialisation(bool fail) { _failInitialisation = fail; }
  int Activations() const { return _activations; }

 private:
  DebugLog* _log;
  bool _initialised = false;
  bool _failInitialisation = false;
  int _activations = 0;
  std::vector<std::function<void()>> _pending;
};

}  // namespace qb
