// The WAV reader: the formats it accepts, and a clear refusal of everything else.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/WavReader.h"

using namespace qb;

namespace {

// Builds WAV files in memory, byte by byte, and checks what WavReader makes of them: the decoded
// samples, or the text of the refusal. The Put helpers append little-endian numbers and
// four-letter tags, and Wav joins them into a whole file from a Fmt and raw data bytes. Most tests
// hand those bytes to Parse; the last one writes them to disk to go through Load.
void Put16(std::vector<std::uint8_t>& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
// Copies exactly four characters and no terminator, so a shorter tag needs its padding space, as
// in "fmt ".
void PutTag(std::vector<std::uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The test tables fill this by position, so reordering the fields would silently change what the
// cases mean. Format 1 is integer PCM and 3 is IEEE float.
struct Fmt {
  int format = 1, channels = 1, rate = 8000, bits = 16;
  int blockAlign = -1;  // -1: the right one
};

// A WAV file with the given format and raw data bytes, plus an optional extra chunk
// before the format chunk.
std::vector<std::uint8_t> Wav(const Fmt& f, const std::vector<std::uint8_t>& data, bool extraChunk = false) {
  std::vector<std::uint8_t> body;
  PutTag(body, "WAVE");
  if (extraChunk) {
    PutTag(body, "LIST");
    // The size leaves out the pad byte: a reader that moved on by 3 instead of 4 would look for
    // the next tag one byte early.
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // odd size plus its pad byte
  }
  PutTag(body, "fmt ");
  Put32(body, 16);
  Put16(body, f.format);
  Put16(body, f.channels);
  Put32(body, static_cast<std::uint32_t>(f.rate));
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame. The division truncates, so 12-bit mono gives
  // 1.
  const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
  Put32(body, static_cast<std::uint32_t>(f.rate * align));
  Put16(body, align);
  Put16(body, f.bits);
  PutTag(body, "data");
  Put32(body, static_cast<std::uint32_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size counts everything after itself, "WAVE" included, which is why the body is
  // finished first.
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<std::uint8_t> b;
  for (float v : values) {
    std::uint32_t u;
    // Takes the float's bit pattern, so that Put32 can store it low byte first.
    std::memcpy(&u, &v, 4);
    Put32(b, u);
  }
  return b;
}

}  // namespace

TEST(WavReader, DecodesEveryAcceptedSampleFormat) {
  struct Case {
    const char* what;
    Fmt fmt;
    std::vector<std::uint8_t> data;
    std::vector<float> expected;
  };
  // Integer samples are divided by half their range: 8-bit 0xC0 is (192 - 128) / 128 = 0.5, 16-bit
  // 0x4000 is 16384 / 32768 = 0.5, and 24-bit 0xC00000 is negative, -0.5. The largest 16-bit value
  // therefore stays just below 1. A float beyond the range, 3.0 here, is clamped to 1.
  const std::vector<Case> cases = {
      {"8-bit unsigned", {1, 1, 8000, 8}, {0x80, 0xC0, 0x00}, {0.0f, 0.5f, -1.0f}},
      {"16-bit", {1, 1, 8000, 16}, {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F}, {0.5f, -1.0f, 32767.0f / 32768.0f}},
      {"24-bit", {1, 1, 8000, 24}, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}, {-0.5f, 0.5f}},
      {"32-bit", {1, 1, 8000, 32}, {0x00, 0x00, 0x00, 0xC0}, {-0.5f}},
      {"32-bit float", {3, 1, 8000, 32}, Floats({0.25f, -0.75f, 3.0f}), {0.25f, -0.75f, 1.0f}},
      {"16-bit stereo", {1, 2, 22050, 16}, {0x00, 0x40, 0x00, 0xC0}, {0.5f, -0.5f}},
  };
  for (const Case& c : cases) {
    auto r = WavReader::Parse(Wav(c.fmt, c.data), c.what);
    // Must be an ASSERT, since the lines below dereference the clip; the size check likewise
    // guards the indexing.
    ASSERT_TRUE(r.Ok()) << c.what << ": " << r.error;
    EXPECT_EQ(r.clip->channels, c.fmt.channels) << c.what;
    EXPECT_EQ(r.clip->sampleRate, c.fmt.rate) << c.what;
    ASSERT_EQ(r.clip->samples.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(r.clip->samples[i], c.expected[i]) << c.what << " #" << i;
  }
}

TEST(WavReader, SkipsUnknownChunksWithTheirPadding) {
  auto r = WavReader::Parse(Wav({}, {0x00, 0x40}, true), "x.wav");
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_FLOAT_EQ(r.clip->samples.at(0), 0.5f);
}

TEST(WavReader, RefusesWhatItCannotPlayWithTheReason) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string expected;
  };
  // Built by hand because Wav puts the format chunk first. The 12 bytes are "WAVE", the data tag
  // and its zero size.
  std::vector<std::uint8_t> dataFirst;
  PutTag(dataFirst, "RIFF");
  Put32(dataFirst, 12);
  PutTag(dataFirst, "WAVE");
  PutTag(dataFirst, "data");
  Put32(dataFirst, 0);
  // Each Fmt spoils one property. A block size of 2 is wrong for 16-bit stereo, which needs 4, and
  // 3 data bytes leave one over after a 2-byte frame.
  const std::vector<Case> cases = {
      {{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
      {Wav({2, 1, 8000, 4}, {0, 0}), "sample format 2"},
      {Wav({1, 6, 8000, 16}, {}), "6 channels"},
      {Wav({1, 1, 8000, 12}, {}), "12 bits per sample"},
      {Wav({3, 1, 8000, 16}, {}), "16 bits per sample"},
      {Wav({1, 1, 0, 16}, {}), "sample rate 0"},
      {Wav({1, 2, 8000, 16, 2}, {}), "block size 2"},
      {Wav({1, 1, 8000, 16}, {1, 2, 3}), "not a whole number of 2-byte frames"},
      {dataFirst, "'data' chunk before the 'fmt ' chunk"},
  };
  for (const Case& c : cases) {
    auto r = WavReader::Parse(c.bytes, "sounds/bad.wav");
    EXPECT_FALSE(r.Ok()) << c.expected;
    // The message has to give the file and a byte position before the reason.
    EXPECT_NE(r.error.find("sounds/bad.wav: byte "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << "got: " << r.error;
  }
}

TEST(WavReader, EveryTruncationIsRefusedCleanly) {
  // The file is 96 bytes, with 10 frames of 4 bytes at the end. Cut to 92 it still holds 9 whole
  // frames, so only the sizes declared in the chunks show that something is gone.
  const auto whole = Wav({1, 2, 8000, 16}, std::vector<std::uint8_t>(40, 0x11), true);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    auto r = WavReader::Parse(cut, "cut.wav");
    EXPECT_FALSE(r.Ok()) << "length " << n;
    EXPECT_FALSE(r.error.empty()) << "length " << n;
  }
  // The uncut file passes, so the refusals above come from the cuts and not from the file itself.
  EXPECT_TRUE(WavReader::Parse(whole, "whole.wav").Ok());
}

TEST(WavReader, LoadNamesTheFileAndTheClip) {
  const std::string path = ::testing::TempDir() + "qb_wavreader_click.wav";
  {
    auto bytes = Wav({}, {0x00, 0x40, 0x00, 0x40});
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before Load reads them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto r = WavReader::Load(path);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.clip->name, "qb_wavreader_click");
  EXPECT_EQ(r.clip->Frames(), 2);
  std::remove(path.c_str());

  // The path was just removed, so the same name now serves as the missing file.
  auto missing = WavReader::Load(path);
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.error, path + ": cannot be read");
}
