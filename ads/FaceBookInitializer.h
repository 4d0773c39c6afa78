// Starts the social-network service when the game scene is created and reports the app's
// activation once it is running.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace qb {

class FaceBookInitializer : public Component {
 public:
  void Awake() override;

 private:
  void InitCallback();
  // The pending completion callback holds a weak view of this, because the service
  // may deliver it after this component is gone.
  std::shared_ptr<bool> _alive;
};

}  // namespace qb
