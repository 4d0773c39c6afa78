/*
 * Picks the sun as the first enabled light on a live node, or null when none qualifies.
 */
#include "platform/render/DirectionalLight.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace qb {

DirectionalLight* DirectionalLight::Main(Engine& engine) {
  for (DirectionalLight* l : engine.FindObjectsOfType<DirectionalLight>())
    if (l->Enabled() && l->GetNode().IsLive()) return l;
  return nullptr;
}

}  // namespace qb
