// Driver dump keys of the hammer subsystem: the strike input's restored fraction and
// strike count, the hammer's flags and the first-level tutorial's state, with the
// screen boxes of its hand and its type hint.
#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/Runtime.h"
#include "deformation/TestDeform.h"
#include "hammer/HammerEffectController.h"
#include "hammer/TouchCollider.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/KeepClearOfButtons.h"
#include "tutorial/TutorialController.h"

namespace qb {

namespace {

bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }

// Screen pixels, origin bottom left, as `layout` gives them; null while not shown.
nlohmann::json ShownBox(const RectTransform* rt) {
  if (!rt || !Shown(&rt->GetNode())) return nullptr;
  const Rect r = rt->ScreenRect();
  return {r.x, r.y, r.width, r.height};
}

const RectTransform* HintPanel(const Node* hint) {
  if (!hint) return nullptr;
  const auto* keep = hint->GetComponent<KeepClearOfButtons>();
  return keep && keep->panel ? keep->panel : hint->GetComponent<RectTransform>();
}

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
                       {"type_hint", t && Shown(t->_typeWordGuide)},
                       {"hand_rect", ShownBox(r.touchCollider ? r.touchCollider->TouchArea() : nullptr)},
                       {"hint_rect", ShownBox(t ? HintPanel(t->_typeWordGuide) : nullptr)}};
  });
}

}  // namespace qb
