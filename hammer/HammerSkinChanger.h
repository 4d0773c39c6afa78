// Shows exactly one hammer skin: the one saved as the current skin.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace qb {

class Node;

class HammerSkinChanger : public Component {
 public:
  // --- authored: one node per skin, by skin index ---
  std::vector<Node*> _skins;

  // Shows the saved skin as soon as the changer exists.
  void Awake() override;
  void SetSkin(int id);
};

}  // namespace qb
