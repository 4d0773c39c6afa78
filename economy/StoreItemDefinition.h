// One authored item of content/store.json, as the loader hands it to the scene builder:
// a hammer skin with its price and icon.
#pragma once

#include <string>

#include "platform/ui/Sprite.h"

namespace qb {

struct StoreItemDefinition {
  std::string name;
  int price = 50;
  int hammerId = 0;  // the hammer model this item selects
  Sprite icon;
};

}  // namespace qb
