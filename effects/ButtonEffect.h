// Press feel for a button: the node shrinks while a finger is down on it and returns to
// its resting scale on release, when the finger leaves, and on the click.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandler.h"

namespace qb {

class ButtonEffect : public Component, public PointerHandler {
 public:
  Vec3 size;
  Vec3 downSize;
  float scaler = 0.9f;                         // authored
  std::string buttonClickSoundName = "click";  // authored; carried for the sound set-up
  bool _playClickSound = true;                 // authored; carried with the name

  bool IsDowned() const { return _isDowned; }

  void Awake() override { size = GetNodeScale(); }
  void OnPointerDown(const PointerEventData&) override { Down(); }
  void OnPointerUp(const PointerEventData&) override { Up(); }
  void OnPointerExit(const PointerEventData&) override { Up(); }
  void OnPointerClick(const PointerEventData&) override { Up(); }
  void OnPointerEnter(const PointerEventData&) override { CalculateSize(); }

 private:
  Vec3 GetNodeScale() const;
  void Down();
  void Up();
  void CalculateSize();

  bool _isDowned = false;
};

}  // namespace qb
