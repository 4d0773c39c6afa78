#include "economy/StoreItemsCollection.h"

namespace qb {

void StoreItemsCollection::Init() { }

}  // namespace qb
