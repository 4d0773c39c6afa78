// Reads PCM WAV files (8, 16, 24 or 32-bit integer, or 32-bit float; mono or stereo)
// into clips. Anything else is refused with a message naming the file, the byte offset
// where reading stopped and what was expected there, so a bad asset is found before the
// game starts rather than heard as noise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace qb {

class WavReader {
 public:
  struct Result {
    std::shared_ptr<const AudioClip> clip;  // null on failure
    std::string error;                      // empty on success
    bool Ok() const { return clip != nullptr; }
  };

  static Result Load(const std::string& path);
  // `name` stands for the file in messages and becomes the clip's name.
  static Result Parse(const std::vector<std::uint8_t>& bytes, const std::string& name);
};

}  // namespace qb
