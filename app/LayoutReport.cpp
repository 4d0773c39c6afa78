/*
 * Takes one snapshot of the live scene's layout and keeps nothing between calls. ReportLayout
 * reads the screen size and safe area from the engine's input, then passes usable buttons, answer
 * rows and the meter through AddControl, which drops whatever is not shown. AddObjectBox comes
 * last, projecting the meshes under the pivot through the main camera into screen pixels.
 */
#include "app/LayoutReport.h"

#include <algorithm>
#include <limits>

#include "app/Runtime.h"
#include "level/FieldInputRender.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "ui/RestoreMeterView.h"

namespace qb {

namespace {

void AddControl(const Node& node, LayoutReport& out) {
  const auto* rect = node.GetComponent<RectTransform>();
  if (!rect || !node.ActiveInHierarchy()) return;
  LayoutControl c;
  c.rect = rect->ScreenRect();
  const Node* top = &node;
  // The walk stops before the nearest Canvas, so the canvas's own name stays out: SettingsButton
  // becomes Hud/SettingsButton, and top ends on Hud.
  for (const Node* n = &node; n && !n->GetComponent<Canvas>(); n = n->Parent()) {
    c.name = c.name.empty() ? n->Name() : n->Name() + "/" + c.name;
    top = n;
  }
  c.group = top->Name();
  out.controls.push_back(c);
}

void AddObjectBox(Engine& engine, const Node* pivot, LayoutReport& out) {
  Camera* camera = Camera::Main(engine);
  if (!camera || !pivot) return;
  // The box starts inside out, so the first projected vertex sets all four edges; hasObject stays
  // false if there is none.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  const Input& in = engine.GetInput();
  const float w = static_cast<float>(in.ScreenWidth()), h = static_cast<float>(in.ScreenHeight());
  if (!(w > 0.0f) || !(h > 0.0f)) return;
  const Mat4 viewProjection = camera->ProjectionMatrix(w / h) * camera->ViewMatrix();
  for (MeshRenderer* mr : engine.FindObjectsOfType<MeshRenderer>()) {
    if (!mr->GetNode().ActiveInHierarchy()) continue;
    bool under = false;
    for (const Node* n = &mr->GetNode(); n && !under; n = n->Parent()) under = n == pivot;
    auto* filter = mr->GetNode().GetComponent<MeshFilter>();
    if (!under || !filter || !filter->mesh) continue;
    // The vertices as drawn, not the corners of their box: a turned box's corners stand
    // well outside the object and would report it spilling where it does not.
    const Mat4 toClip = viewProjection * mr->GetNode().LocalToWorldMatrix();
    for (const Vec3& v : filter->mesh->vertices) {
      const Vec4 c = toClip * Vec4{v.x, v.y, v.z, 1.0f};
      // A vertex level with or behind the camera has no meaningful perspective divide, so it does
      // not widen the box.
      if (c.w <= 0.0f) continue;
      // Maps -1..1 to pixels: at width 720, c.x / c.w = 0.5 gives 1.5 * 0.5 * 720 = 540. Y is not
      // flipped, which keeps the origin at the bottom.
      const Vec2 s{(c.x / c.w + 1.0f) * 0.5f * w, (c.y / c.w + 1.0f) * 0.5f * h};
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
      out.hasObject = true;
    }
  }
  if (out.hasObject) out.object = {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

LayoutReport ReportLayout(Runtime& runtime) {
  Engine& engine = runtime.GetEngine();
  const Input& in = engine.GetInput();
  LayoutReport out;
  out.width = in.ScreenWidth();
  out.height = in.ScreenHeight();
  const SafeInsets i = in.GetSafeInsets();
  // Position, then size: a height of 1280 with insets of 80 top and 40 bottom gives 1160, starting
  // at y = 40.
  out.safe = {i.left, i.bottom, static_cast<float>(out.width) - i.left - i.right,
              static_cast<float>(out.height) - i.bottom - i.top};
  if (Canvas* canvas = runtime.Refs().canvas) out.landscape = canvas->Landscape();
  for (Button* b : engine.FindObjectsOfType<Button>())
    if (b->interactable && b->Enabled()) AddControl(b->GetNode(), out);
  for (FieldInputRender* row : engine.FindObjectsOfType<FieldInputRender>()) AddControl(row->GetNode(), out);
  // The meter takes no touches, but a button laid over it would hide it just the same.
  if (const RestoreMeterView* meter = runtime.Refs().restoreMeter; meter && meter->_bar) AddControl(*meter->_bar, out);
  AddObjectBox(engine, runtime.Refs().pivot, out);
  return out;
}

}  // namespace qb
