// Marks the node of a store's item grid; it carries no behaviour.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class ItemsStore : public Component {};

}  // namespace qb
