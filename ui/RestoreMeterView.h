// The restore meter of the play screen: a slim bar that fills with the share of the
// object restored so far, with an "x2" mark at the point up to which a right word still
// pays double. It is shown from the start tap until the level ends and starts empty at
// every level.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vec4.h"

namespace qb {

class LevelFlow;
class BonusesController;
class Image;
class RectTransform;

class RestoreMeterView : public Component {
 public:
  // The level object's restored-share event, or null while there is none. The object
  // changes at every level, so the meter asks again at each level start.
  using RestoreSource = std::function<Event<float>*()>;

  // Authored; required but for _bonuses (the builder checks the level and the start
  // button once, and the parts are its own).
  LevelFlow* _manager = nullptr;
  Event<>* _playStarted = nullptr;  // the start button's tap
  RestoreSource _restoreSource;
  // Optional: without it no hint ever counts as used.
  const BonusesController* _bonuses = nullptr;
  // The double holds while at least this share of the object is still crumpled (the
  // level result's own limit, handed in by the scene builder).
  float _doubleWhileRemaining = 0.5f;
  Node* _bar = nullptr;            // the whole meter, shown while play is on
  RectTransform* _fill = nullptr;  // stretched from the left edge of its track
  Image* _fillImage = nullptr;
  Node* _doubleMark = nullptr;
  Color _fillColor = Color::White();
  Color _doubleFillColor = Color::White();

  void Start() override;
  void LateUpdate() override;

  bool IsShown() const;
  float Share() const { return _share; }
  // Whether a right word now would pay double: little enough restored and no hint used.
  bool DoubleHolds() const;

 private:
  void Bind();
  void SetShare(float share);
  void SetShown(bool shown);
  void Redraw();
  float _share = 0.0f;
  // Each level start binds anew; a report from an object bound earlier is ignored.
  int _binding = 0;
};

}  // namespace qb
