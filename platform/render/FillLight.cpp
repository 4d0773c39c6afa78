/*
 * Picks the scene's fill light: the first one found enabled on a live node, or null.
 */
#include "platform/render/FillLight.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace qb {

FillLight* FillLight::Main(Engine& engine) {
  for (FillLight* l : engine.FindObjectsOfType<FillLight>())
    if (l->Enabled() && l->GetNode().IsLive()) return l;
  return nullptr;
}

}  // namespace qb
