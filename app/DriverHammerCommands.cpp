// Driver dump keys of the hammer subsystem: the strike input's restored fraction and
// strike count, the hammer's flags and the first-level tutorial's state.
#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/Runtime.h"
#include "deformation/TestDeform.h"
#include "hammer/HammerEffectController.h"
#include "platform/core/Node.h"
#include "tutorial/TutorialController.h"

namespace qb {

namespace {

bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }

}  // namespace

void RegisterHammerCommands(Driver& d) {
  d.AddDumpKeys([](Driver& dr, nlohmann::json& out) {
    const GameSceneRefs& r = dr.GetRuntime().Refs();
    out["restored"] = r.deform ? r.deform->DeformationFactor : 0.0f;
    out["strikes"] = {{"count", r.deform ? r.deform->StrikeCount() : 0},
                      {"last_frame", r.deform ? r.deform->LastStrikeFrame() : -1}};
    out["hammer"] = {{"blocked", r.hammer ? r.hammer->IsBlocked : true}, {"stopped", r.hammer ? r.hammer->IsStopped : false}};
    const TutorialController* t = r.tutorial;
    out["tutorial"] = {{"active", t && t->IsActivated()},
                       {"stage", t ? t->Stage() : 0},
                       {"hand", t && Shown(t->_movingHandEffect)},
                       {"type_hint", t && Shown(t->_typeWordGuide)}};
  });
}

}  // namespace qb
