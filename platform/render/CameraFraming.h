// Frames a camera's view into this node's rectangle while its canvas is landscape, so
// the object the camera looks at is seen whole beside the controls rather than under
// them; on a portrait canvas the camera shows the whole screen as it always has. The
// view is centred on where the target stood in the view when play began, so the
// camera's own later tilts still move the picture.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class Camera;
class Node;

class CameraFraming : public Component {
 public:
  Camera* camera = nullptr;
  const Node* target = nullptr;  // centred in the area; none keeps the view axis centred
  float halfExtent = 0.35f;      // see CameraFrame

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  // Sets the camera's frame for the current screen.
  void Apply();

 private:
  bool _centred = false;
  float _centerX = 0.0f, _centerY = 0.0f;
};

}  // namespace qb
