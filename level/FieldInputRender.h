// The tap area over the answer row: a tap takes the last typed letter back, unless an
// answer is being judged.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace qb {

class QuorbleManager;

class FieldInputRender : public Component, public PointerHandler {
 public:
  QuorbleManager* manager = nullptr;
  void OnPointerClick(const PointerEventData&) override;
};

}  // namespace qb
