/*
 * Turns the bytes of a RIFF/WAVE file into float samples between -1 and 1. Load and Parse differ
 * only in where the bytes and the clip's name come from; both go through ParseInto, which walks
 * the chunks in file order. The 'fmt ' chunk has to come before 'data', because its fields decide
 * how the samples are cut up and decoded. The first 'data' chunk ends the walk, and chunks with
 * other ids are skipped. An empty error string means success.
 */
#include "platform/audio/WavReader.h"

#include <cstring>
#include <filesystem>

#include "platform/core/ReadFile.h"

namespace qb {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;

// Builds the value byte by byte, lowest first, so the result does not depend on the machine's byte
// order or on alignment. The caller checks that the bytes exist.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  for (int i = 0; i < 4; ++i)
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  return true;
}

// Makes an id printable for messages. ParseInto also compares this text with the ids it knows;
// neither contains a '?', so a replaced byte cannot produce a false match.
std::string TagText(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>(b[at + i]);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

float DecodeSample(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    std::uint32_t u = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                      static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    float f;
    static_assert(sizeof(f) == sizeof(u));
    std::memcpy(&f, &u, sizeof(f));
    if (!(f == f)) return 0.0f;  // NaN would poison the whole mix
    // Float files can go beyond full scale: 1.5 becomes 1, and so does infinity.
    return f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
  }
  switch (bits) {
    // Silence is stored as 128: byte 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 16: return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the sign bit lands in bit 31, and the
      // shift back down then extends the sign. Bytes FF FF FF become 0xFFFFFF00, which shifts to
      // -1; placed at the bottom they would read as 16777215.
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                                 static_cast<std::uint32_t>(p[2]) << 24);
      return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default: {
      std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                                 static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
      return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    }
  }
}

// Fills `clip` or returns what is wrong, prefixed by `where`.
std::string ParseInto(const std::vector<std::uint8_t>& b, const std::string& where, AudioClip& clip) {
  auto at = [&](std::size_t offset, const std::string& what) { return where + ": byte " + std::to_string(offset) + ": " + what; };
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE"))
    return at(0, "not a WAV file (expected a 'RIFF' header of type 'WAVE')");

  bool haveFormat = false;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0;
  std::size_t pos = 12;
  while (true) {
    // A chunk header takes eight bytes. After an odd last chunk without its pad byte, pos is one
    // past the end, so this adds to pos instead of subtracting it from the size, which would wrap.
    if (pos + 8 > b.size()) {
      if (!haveFormat) return at(pos, "file ends before the 'fmt ' chunk");
      return at(pos, "file ends before the 'data' chunk");
    }
    const std::string id = TagText(b, pos);
    const std::uint32_t size = U32(b, pos + 4);
    const std::size_t body = pos + 8;
    // The check above keeps body within the file, so this subtraction cannot wrap.
    if (size > b.size() - body)
      return at(pos, "chunk '" + id + "' claims " + std::to_string(size) + " bytes but only " + std::to_string(b.size() - body) +
                         " follow (truncated file?)");
    if (id == "fmt ") {
      if (size < 16) return at(body, "'fmt ' chunk of " + std::to_string(size) + " bytes (expected at least 16)");
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = U32(b, body + 4);
      blockAlign = U16(b, body + 12);
      bits = U16(b, body + 14);
      if (format != FORMAT_PCM && format != FORMAT_FLOAT)
        return at(body, "sample format " + std::to_string(format) + " (expected 1, integer PCM, or 3, 32-bit float)");
      if (channels != 1 && channels != 2) return at(body + 2, std::to_string(channels) + " channels (expected 1 or 2)");
      if (rate < 1000 || rate > 192000) return at(body + 4, "sample rate " + std::to_string(rate) + " (expected 1000 to 192000)");
      if (format == FORMAT_PCM ? (bits != 8 && bits != 16 && bits != 24 && bits != 32) : bits != 32)
        return at(body + 14, std::to_string(bits) + " bits per sample (expected 8, 16, 24 or 32 for PCM, 32 for float)");
      // Decoding steps through the data by bits / 8 with no gaps, so a padded frame layout is
      // refused here. 16-bit stereo has to say 2 * 2 = 4.
      if (blockAlign != channels * (bits / 8))
        return at(body + 12, "block size " + std::to_string(blockAlign) + " (expected " + std::to_string(channels * (bits / 8)) +
                                 " for " + std::to_string(channels) + " channels of " + std::to_string(bits) + " bits)");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return at(pos, "'data' chunk before the 'fmt ' chunk");
      // An accepted 'fmt ' chunk has a block size of at least 1, so this cannot divide by zero.
      if (size % blockAlign != 0)
        return at(pos, "'data' chunk of " + std::to_string(size) + " bytes is not a whole number of " +
                           std::to_string(blockAlign) + "-byte frames");
      clip.sampleRate = static_cast<int>(rate);
      clip.channels = channels;
      // Counts single samples, not frames: 8 bytes of 16-bit stereo give 4 samples, or 2 frames.
      // An empty 'data' chunk succeeds with no samples.
      const std::size_t count = size / (bits / 8);
      clip.samples.resize(count);
      const bool isFloat = format == FORMAT_FLOAT;
      for (std::size_t i = 0; i < count; ++i) clip.samples[i] = DecodeSample(&b[body + i * (bits / 8)], bits, isFloat);
      return "";
    }
    // Chunks are padded to an even length; the pad byte may be missing at the very end.
    pos = body + size + (size & 1u);
  }
}

}  // namespace

WavReader::Result WavReader::Parse(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  std::string error = ParseInto(bytes, name, *clip);
  if (!error.empty()) return {nullptr, error};
  clip->name = name;
  return {clip, ""};
}

WavReader::Result WavReader::Load(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return {nullptr, path + ": cannot be read"};
  auto clip = std::make_shared<AudioClip>();
  std::string error = ParseInto(*bytes, path, *clip);
  if (!error.empty()) return {nullptr, error};
  // Messages carry the full path, but the clip is named without folder and extension:
  // "sounds/hit.wav" becomes "hit".
  clip->name = std::filesystem::path(path).stem().string();
  return {clip, ""};
}

}  // namespace qb
