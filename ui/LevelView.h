// The level caption: "LEVEL n" in the language being played, counting from 1 within the
// level list; it follows a change of language at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class Text;
class LevelFlow;

class LevelView : public Component {
 public:
  // Authored; both required (the scene builder checks the level once).
  Text* _levelText = nullptr;
  LevelFlow* _manager = nullptr;

  void Init();
  void UpdateView();
  void OnDestroy() override;

 private:
  EventHandle _languageListener = 0;
};

}  // namespace qb
