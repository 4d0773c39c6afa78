// Fuzz target: bytes as a WAV file for the sound clips' reader. Any input must come
// back as a clip or an error message, never a crash, a read out of bounds or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  qb::WavReader::Result r = qb::WavReader::Parse(bytes, "fuzz.wav");
  // Exactly one of the two: a clip, or a reason there is none.
  if (r.Ok() == !r.error.empty()) std::abort();
  return 0;
}
