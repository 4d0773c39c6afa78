// The level caption: "LEVEL n", counting from 1 within the level list.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class Text;
class LevelFlow;

class LevelView : public Component {
 public:
  // Authored.
  Text* _levelText = nullptr;
  LevelFlow* _manager = nullptr;

  void Init();
  void UpdateView();
};

}  // namespace qb
