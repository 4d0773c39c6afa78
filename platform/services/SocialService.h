// The social-network service: asked whether it is initialised, initialised with a
// completion callback (delivered on the main thread from the frame loop), and told when
// the app was activated.
#pragma once

#include <functional>

namespace qb {

class SocialService {
 public:
  virtual ~SocialService() = default;
  virtual bool IsInitialised() const = 0;
  virtual void Initialise(std::function<void()> onComplete) = 0;
  virtual void ActivateApp() = 0;
};

}  // namespace qb
