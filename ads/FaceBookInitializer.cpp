/*
 * Awake takes one of three paths: a missing service goes straight to the failure log, a running
 * one is activated at once, and otherwise activation waits for the completion callback.
 */
#include "ads/FaceBookInitializer.h"

#include "platform/core/Services.h"
#include "platform/services/SocialService.h"

namespace qb {

void FaceBookInitializer::Awake() {
  SocialService* social = GetServices().social;
  if (!social) {
    InitCallback();
    return;
  }
  if (social->IsInitialised()) {
    social->ActivateApp();
    return;
  }
  _alive = std::make_shared<bool>(true);
  std::weak_ptr<bool> alive = _alive;
  social->Initialise([this, alive] {
    if (!alive.expired()) InitCallback();
  });
}

void FaceBookInitializer::InitCallback() {
  SocialService* social = GetServices().social;
  // Completion alone does not mean success, so the service is asked again.
  if (social && social->IsInitialised())
    social->ActivateApp();
  else
    Log("Failed to Initialize the Facebook SDK");
}

}  // namespace qb
