// A short message that drifts and fades away on its own, then removes itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace qb {

class Node;
class Text;

class FadingMessage : public Component {
 public:
  // Authored.
  Vec3 _movingSpeed;          // displacement per fixed step (canvas units on a UI node)
  float _fadingSpeed = 0.0f;  // opacity lost per fixed step

  void Awake() override;
  void FixedUpdate() override;

 private:
  Node* _transform = nullptr;
  Text* _text = nullptr;
  Color _currentColor;
};

}  // namespace qb
