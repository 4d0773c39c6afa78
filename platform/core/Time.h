// Game time as every component sees it during one frame: read once per frame, so every
// routine and callback of that frame sees the same values.
#pragma once

namespace qb {

struct Time {
  static constexpr float FIXED_STEP = 0.02f;

  double timeExact = 0.0;  // game time in seconds, kept in double to avoid drift
  float time = 0.0f;       // game time in seconds at the start of this frame
  float deltaTime = 0.0f;  // duration of this frame
  float fixedDeltaTime = FIXED_STEP;
  double fixedTimeExact = 0.0;  // game time of the last fixed step
  int frameCount = 0;           // frames run so far, this one included
  int targetFrameRate = -1;     // what the game asked for; backends may honour it
};

}  // namespace qb
