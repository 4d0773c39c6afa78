/*
 * Adds up frame time and destroys its node at the limit.
 */
#include "level/TimedDestroy.h"

#include "platform/core/Engine.h"

namespace qb {

void TimedDestroy::Update() {
  _age += GetTime().deltaTime;
  if (_age >= lifetime) GetEngine().Destroy(&GetNode());
}

}  // namespace qb
