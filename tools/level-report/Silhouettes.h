// Offscreen renders of the level object alone, from the play camera: its silhouette
// (to compare the shown shape with the intact model, as intersection over union), a
// picture of it on its backdrop for the contact sheet, and the square of the screen
// about it that a player sees.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"

namespace qb {

class Engine;
class DeformationControl;
class MeshRenderer;
class OffscreenRenderer;
struct DrawList;

// RGBA, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

class Silhouettes {
 public:
  // Renders at width x height pixels, which should have the aspect of the screen the
  // game runs on. Fails with the reason when this build or machine cannot render.
  static Result<std::unique_ptr<Silhouettes>> Create(const std::string& contentDir, int width = 270, int height = 480);
  ~Silhouettes();

  // Keeps this frame's play camera, light and backdrop, and where the object stands in
  // it: every later overlap and picture is taken from this one view, whatever the
  // tilt is by then, so the three pictures of a level compare like with like.
  bool KeepView(Engine& engine, const DeformationControl& object, const MeshRenderer* backdrop);
  // Overlap of the object as it is shown now with the intact model in the same pose,
  // the mean over `turns` poses a quarter turn apart in all about its vertical.
  double Overlap(Engine& engine, const DeformationControl& object, int turns);
  // The largest share of the object's silhouette, over the poses of the overlaps taken
  // so far, that fell outside the play screen's free band (below the top bar, above the
  // answer row and keys).
  double Outside() const { return _outside; }
  // The object as shown (or its intact model) on the level's backdrop, as PNG.
  Result<void> SavePicture(Engine& engine, const DeformationControl& object, bool intact, const std::string& path);
  // Keeps the square of the kept view that Square shows: as wide as the screen and
  // centred on the object's height, taller (up to the screen's height) where the object,
  // as shown now or intact and at any of these turns, is taller than the screen is wide,
  // so a tall object is seen whole as the screen shows it.
  void KeepSquare(const DeformationControl& object, const std::vector<float>& turns);
  // The object as shown (or its intact model) on its backdrop, turned `turn` degrees
  // about its vertical, in the kept square; the renderer should be square.
  Result<Picture> Square(Engine& engine, const DeformationControl& object, bool intact, float turn);

 private:
  Silhouettes();
  bool Frame(Engine& engine, const DeformationControl& object, bool intact, float turn, bool backdrop, DrawList& out);
  Mat4 Turned(float turn) const;
  std::vector<unsigned char> Mask(Engine& engine, const DeformationControl& object, bool intact, float turn);
  std::unique_ptr<OffscreenRenderer> _renderer;
  std::unique_ptr<DrawList> _view;  // camera, light and the backdrop's draw
  int _width = 0, _height = 0;
  Mat4 _square;  // the projection of Square's pictures
  Vec3 _at;
  Mat4 _pose;  // the object's world matrix in the kept view
  double _outside = 0.0;
};

}  // namespace qb
