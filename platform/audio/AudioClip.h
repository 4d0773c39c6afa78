// One decoded sound, ready for the mixer: float samples in [-1, 1] at the clip's own
// sample rate, interleaved when stereo. Clips are shared read-only between sources.
#pragma once

#include <string>
#include <vector>

namespace qb {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;  // 1 or 2
  std::vector<float> samples;

  int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  double Length() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

}  // namespace qb
