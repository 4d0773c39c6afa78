// The level screen's tuning, from the "level" section of content/tuning.json: how many
// letter keys and answer slots the screen has, the pivot's turn, the vibrations, the
// backdrops, and the layout and colours of the keyboard, the answer row and the menu.
// The defaults here are what a missing value means.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
#include "platform/mesh/Material.h"

namespace qb {

struct LevelLayout {
  int keysPerRow = 6;
  Vec2 keySize{150.0f, 150.0f};
  Vec2 keyGap{20.0f, 24.0f};
  float keysBottom = 90.0f;  // from the bottom of the canvas to the lowest row
  float keyFontSize = 84.0f;
  Vec2 slotSize{94.0f, 120.0f};
  float slotGap = 10.0f;
  float answerRowBottom = 470.0f;  // from the bottom of the canvas to the slots
  float answerPadding = 14.0f;     // the tap area's margin around the slots
  float slotFontSize = 72.0f;
  float titleTop = 330.0f;  // from the top of the canvas to the title's centre
  float titleFontSize = 150.0f;
  float promptBottom = 560.0f;  // from the bottom of the canvas to the prompt's centre
  float promptFontSize = 64.0f;
};

struct LevelColors {
  Color key = Color::Rgb8(255, 255, 255);
  Color keyLabel = Color::Rgb8(43, 45, 66);
  Color keyLabelHighlighted = Color::Rgb8(255, 140, 66);
  Color answerPanel = Color::Rgb8(0, 0, 0, 46);
  Color slotNormal = Color::Rgb8(255, 255, 255, 235);
  Color slotCorrect = Color::Rgb8(76, 195, 138);
  Color slotWrong = Color::Rgb8(239, 71, 111);
  Color slotFrozen = Color::Rgb8(78, 168, 222);
  Color slotLabel = Color::Rgb8(43, 45, 66);
  Color slotLabelHighlighted = Color::Rgb8(255, 255, 255);
  Color slotLabelFrozen = Color::Rgb8(255, 255, 255);
  Color menuShade = Color::Rgb8(20, 24, 48, 70);
  Color title = Color::Rgb8(255, 255, 255);
  Color prompt = Color::Rgb8(255, 255, 255);
  Color promptPill = Color::Rgb8(20, 24, 48, 110);  // behind the prompt, so it reads on every sky
  Color explosion = Color::Rgb8(255, 183, 3);
};

struct LevelWorld {
  Vec3 cameraPosition{0.0f, 0.0f, -6.0f};
  float cameraFieldOfView = 60.0f;
  Vec3 pivotPosition{0.0f, 0.7f, 0.0f};
  Vec3 backdropPosition{0.0f, 0.0f, 12.0f};
  float backdropSize = 40.0f;
  Vec3 lightEuler{50.0f, -30.0f, 0.0f};
  float modelSize = 2.4f;                         // every level object is scaled so its largest extent is this
  Color modelColor = Color::Rgb8(240, 200, 120);  // a level's object unless it names its own
};

struct LevelTuning {
  int keyCount = 12;
  int slotCount = 10;
  float pointSpeedRotation = 0.5f;
  int vibrationClick = 50;
  int vibrationFail = 50;
  // One is picked at random per level; the list is never empty after loading.
  std::vector<Material> backdrops;
  LevelLayout layout;
  LevelColors colors;
  LevelWorld world;
};

}  // namespace qb
