// How well the light reaches each level's restored object from every side the tilt can
// show: its mean brightness in the play camera at the two tilt limits, against the
// untilted view. A tilt that leaves the object in shadow shows the player a dark lump
// where the object should be.
//
// The object is drawn alone on black in the pose the level opens with (the opening
// sweep, the pivot's turn held still), once lit and once as a mask of its pixels; the
// brightness is the mean luminance of the lit picture under the mask.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace qb {

class DebugLog;
class OffscreenRenderer;
struct DrawList;

// At either tilt limit the object keeps at least this share of its untilted brightness.
constexpr double BRIGHTNESS_SHARE_LEAST = 0.5;

struct BrightnessFigures {
  std::string word;
  float tiltUp = 30.0f, tiltDown = 30.0f;  // the limits measured at, degrees of tilt
  double level = -1.0;                     // mean brightness 0..1, untilted; -1: not measured
  double below = -1.0;                     // at the upper limit: the view from below
  double above = -1.0;                     // at the lower limit: the view from above
  std::string error;                       // why the level could not be measured, or ""

  // Each limit's brightness as a share of the untilted one; -1 when not measured.
  double BelowShare() const { return Share(below); }
  double AboveShare() const { return Share(above); }

 private:
  double Share(double tilted) const { return level > 0.0 && tilted >= 0.0 ? tilted / level : -1.0; }
};

// The mean luminance (0..1) of the pixels of `rgba` (8-bit RGBA) where `mask` (one
// byte a pixel) is set; -1 when the mask is empty or the sizes disagree.
double MeanBrightness(const std::vector<unsigned char>& rgba, const std::vector<unsigned char>& mask);

// The bands a level's figures miss, worded for the report.
std::vector<std::string> BrightnessFaults(const BrightnessFigures& f);

// Renders prepared frames of one object offscreen and measures them.
class BrightnessMeter {
 public:
  static constexpr int WIDTH = 270, HEIGHT = 480;
  // Fails with the reason when this build or machine cannot render.
  static Result<std::unique_ptr<BrightnessMeter>> Create(const std::string& contentDir);
  ~BrightnessMeter();

  // The mean brightness of the list's meshes, drawn as the list says on black, over
  // their own pixels; -1 when they cover none. With a path, the lit picture is saved.
  double Measure(const DrawList& list, DebugLog& log, const std::string& picturePath = "");

 private:
  BrightnessMeter();
  std::unique_ptr<OffscreenRenderer> _renderer;
};

// The level report's check over a run of levels (0-based indices into the content's
// list), each played in a game of its own up to the tilt limits.
struct BrightnessReport {
  std::map<int, BrightnessFigures> levels;
  std::string note;  // why nothing was measured, or ""

  std::vector<std::string> Faults(int level) const;
  // A table of every measured level and the least and median shares.
  std::string Markdown() const;
};

// `pictures`: "" for none, else a folder for NN-light-{level,below,above}.png. Up to
// `jobs` levels are measured at once, each share in a process of its own.
BrightnessReport MeasureBrightness(const std::string& contentDir, const std::string& scratchDir, const std::vector<int>& levels,
                                   const std::string& pictures, int jobs);

}  // namespace qb
