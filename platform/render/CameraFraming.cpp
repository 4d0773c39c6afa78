/*
 * Start measures the target's direction once, as tangents off the view axis; from then on Apply
 * pairs that fixed centre with the rectangle's current place on the screen. Until Start has run,
 * Apply changes nothing.
 */
#include "platform/render/CameraFraming.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace qb {

void CameraFraming::Start() {
  if (camera && target) {
    Vec3 v = camera->ViewMatrix().MultiplyPoint3x4(target->Position());
    // A target level with or behind the eye has no such tangent and leaves the centre at 0, 0; a
    // view position of (1, 2, 4) gives 0.25 and 0.5.
    if (v.z > 0.0f) {
      _centerX = v.x / v.z;
      _centerY = v.y / v.z;
    }
  }
  _centred = true;
  Apply();
}

// Twice a frame: a screen turned between frames is framed before anything aims or draws.
void CameraFraming::Update() { Apply(); }

void CameraFraming::LateUpdate() { Apply(); }

void CameraFraming::OnDisable() {
  if (camera) camera->frame.enabled = false;
}

void CameraFraming::Apply() {
  if (!camera || !_centred) return;
  const auto* rect = GetNode().GetComponent<RectTransform>();
  const Canvas* canvas = GetNode().GetComponentInParent<Canvas>();
  const Input& in = GetEngine().GetInput();
  const float w = static_cast<float>(in.ScreenWidth()), h = static_cast<float>(in.ScreenHeight());
  if (!rect || !canvas || !canvas->Landscape() || w <= 0 || h <= 0) {
    camera->frame.enabled = false;
    return;
  }
  Rect r = rect->ScreenRect();
  camera->frame.enabled = true;
  camera->frame.area = {r.x / w, r.y / h, r.width / w, r.height / h};
  camera->frame.center = {_centerX, _centerY};
  camera->frame.halfExtent = halfExtent;
}

}  // namespace qb
