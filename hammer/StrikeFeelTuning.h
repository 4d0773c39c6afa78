// How a strike answers, from the "strike" group of the hammer's tuning: the dust and the
// chips a blow throws (a full burst at `fullYield`, the least that still restored
// something at the `Min` counts, a blow that restored nothing the smallest puff and no
// chip), the give of the object under it, and how far the thud strays and how dull a
// blow that restored nothing sounds.
#pragma once

#include "platform/math/Vec4.h"

namespace qb {

struct StrikeFeelTuning {
  int chipsMin = 4;
  int chipsMax = 16;
  float chipSize = 0.13f;                          // world units
  float chipSpeedMin = 2.2f, chipSpeedMax = 5.5f;  // world units per second
  float chipLifetime = 0.6f;                       // seconds
  float chipGravity = 9.0f;
  int dustMin = 3;
  int dustMax = 12;
  float dustSize = 0.24f;
  float dustSpeedMin = 1.0f, dustSpeedMax = 2.8f;
  float dustLifetime = 0.75f;
  float dustSwell = 1.0f;  // how much of its size a puff grows by
  Color dustColor{0.86f, 0.8f, 0.7f, 0.7f};
  // The yield at which a burst is full: a blow on a freshly crumpled spot takes about
  // half of what the brush could (its falloff), so that is already a big one.
  float fullYield = 0.5f;
  float giveDepth = 0.045f;     // the object's squash, as a share of it, under a full blow
  float giveDepthDull = 0.02f;  // under one that restored nothing
  float giveSeconds = 0.13f;
  // The thud: its spread either way, as a share, and a dull one's pitch and volume.
  float pitchSpread = 0.06f;
  float volumeSpread = 0.12f;
  float dullPitch = 0.78f;
  float dullVolume = 0.55f;
};

}  // namespace qb
