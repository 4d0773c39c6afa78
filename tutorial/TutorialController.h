// The one-time guide on the first level played: a moving hand shows how to hammer;
// at half restoration a type-the-word hint shows for three seconds while the hammer
// and camera hold still; then the key of the next correct letter is highlighted, letter
// by letter, until the word is complete. It is marked done the moment it starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace qb {

class Node;
class TestDeform;
class LevelFlow;
class HammerEffectController;
class PlayerCameraMovement;
class Highlightable;

class TutorialController : public Component {
 public:
  static constexpr float HAND_SECONDS = 3.0f;
  static constexpr float TYPE_HINT_SECONDS = 3.0f;

  // --- authored ---
  TestDeform* _testDeform = nullptr;
  Node* _movingHandEffect = nullptr;  // carries a TouchCollider
  Node* _lettersUI = nullptr;
  Node* _typeWordGuide = nullptr;
  Node* _bonuses = nullptr;
  float _restoreProgress = 0.5f;
  LevelFlow* _manager = nullptr;
  HammerEffectController* _hammerEffectController = nullptr;
  PlayerCameraMovement* _cameraMovementController = nullptr;

  // Called at every start tap; starts the guide only if it has never run.
  void Init();
  void ActivateTutorial();
  void OnPointRestore(float progress);

  bool IsActivated() const { return _isActivated; }
  int Stage() const { return stage; }

 private:
  Routine ShowHandGuide();
  Routine ShowTypeWordGuide();
  void StartNextStage();
  void CheckNext();
  void SetShown(Node* node, bool shown);

  bool _isActivated = false;
  int stage = 0;
  Highlightable* _currentWaitingLetterButton = nullptr;
  bool _followingWord = false;
};

}  // namespace qb
