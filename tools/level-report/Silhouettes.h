// Offscreen renders of the level object alone, from the play camera: its silhouette
// (to compare the shown shape with the intact model, as intersection over union) and a
// picture of it on its backdrop for the contact sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qb {

class Engine;
class DeformationControl;
class MeshRenderer;
class OffscreenRenderer;

class Silhouettes {
 public:
  // Null with the reason in `error` when this build or machine cannot render.
  static std::unique_ptr<Silhouettes> Create(const std::string& contentDir, std::string& error);
  ~Silhouettes();

  // Overlap of the object as it is shown now with the intact model in the same pose.
  double Overlap(Engine& engine, const DeformationControl& object);
  // The object as shown (or its intact model) on the level's backdrop, as PNG.
  bool SavePicture(Engine& engine, const DeformationControl& object, const MeshRenderer* backdrop, bool intact,
                   const std::string& path, std::string& error);

 private:
  Silhouettes() = default;
  std::vector<unsigned char> Mask(Engine& engine, const DeformationControl& object, bool intact);
  std::unique_ptr<OffscreenRenderer> _renderer;
};

}  // namespace qb
