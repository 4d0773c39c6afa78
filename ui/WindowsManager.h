// Placeholder with the interface the level controller calls; its subsystem fills it in.
#pragma once

#include <string>
#include "platform/core/Component.h"

namespace qb {

class WindowsManager : public Component {
 public:
  void OpenWindow(const std::string& name);
  void CloseWindow();
};

}  // namespace qb
