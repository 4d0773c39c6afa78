// Freezes a grid layout after its first frame: the arranger places the children once and
// is then switched off, so later changes (a key hidden by a hint) leave no gap-closing
// reshuffle behind.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace qb {

class GridDisabler : public Component {
 public:
  void Start() override { StartCoroutine(DisableGrid()); }

 private:
  Routine DisableGrid();
};

}  // namespace qb
