// sounds.json: the shipped list loads with the generated clips, and every kind of
// mistake stops the load with one message naming the file, the entry and the problem.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/WavReader.h"
#include "scene/GameContent.h"
#include "tests/scene/ContentProblem.h"

using namespace qb;
namespace fs = std::filesystem;

namespace {

// A content folder of its own per test, with a valid little clip in sounds/.
struct ContentDir {
  fs::path dir;
  // The folder is named after the test, so tests stay apart as long as each passes its own name.
  // Leftovers of an interrupted run go first, and sounds/ has to exist before the clip is written,
  // because opening an ofstream does not create folders.
  explicit ContentDir(const std::string& name) {
    dir = fs::path(::testing::TempDir()) / ("qb_sounds_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "sounds");
    WriteBytes("sounds/blip.wav", Wav16({0, 8192, 0}));
  }
  ~ContentDir() { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is written out before
  // Load reads it. An existing file is replaced, which lets the mistakes test rewrite sounds.json
  // for each case.
  void Write(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }
  void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(dir / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::optional<std::string> Load(GameContent& out) const { return ProblemOf(LoadSoundContent(dir.string(), out)); }

  // Builds a mono 16-bit PCM file at 22050 Hz: a 44-byte header, then two bytes per sample. Three
  // samples give 6 data bytes and a 50-byte file. The tests on damaged clips count on this fixed
  // layout.
  static std::vector<std::uint8_t> Wav16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> b;
    // Appends the low n bytes of v, lowest first, as WAV stores its numbers: put(22050, 4) writes
    // 22 56 00 00 in hex.
    auto put = [&](std::uint32_t v, int n) {
      for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
    };
    // Copies exactly four characters and no terminator, so the space in "fmt " is part of the tag.
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size counts what follows its own field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of
    // the data header and then the data, hence 36 + data. The rates have to agree too: 22050
    // samples of 2 bytes make 44100 bytes per second.
    tag("RIFF"), put(36 + data, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4),
        put(2, 2), put(16, 2), tag("data"), put(data, 4);
    for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    return b;
  }
};

}  // namespace

TEST(SoundLoader, ShippedListLoadsWithTheGeneratedClips) {
  GameContent content;
  auto problem = ProblemOf(LoadSoundContent(std::string(QB_SOURCE_DIR) + "/content", content));
  ASSERT_FALSE(problem) << *problem;
  std::vector<SoundType> types;
  for (const Sound& s : content.sounds) {
    types.push_back(s.soundType);
    // A missing clip has to end the test here, because the next line dereferences it.
    ASSERT_TRUE(s.clip) << SoundTypeName(s.soundType);
    EXPECT_GT(s.clip->Length(), 0.03) << SoundTypeName(s.soundType);
  }
  // Compares the order as well as the members; the next test relies on it when it takes index 3
  // for HammerHit.
  EXPECT_EQ(types, (std::vector<SoundType>{SoundType::Click, SoundType::Victoty, SoundType::Fail, SoundType::HammerHit}));
  EXPECT_TRUE(content.sounds[0].hasCooldown) << "two taps in one frame give one click";
}

TEST(SoundLoader, GeneratedClipsStartAndEndOnSilence) {
  GameContent content;
  ASSERT_FALSE(ProblemOf(LoadSoundContent(std::string(QB_SOURCE_DIR) + "/content", content)));
  for (const Sound& s : content.sounds) {
    const auto& v = s.clip->samples;
    ASSERT_FALSE(v.empty());
    EXPECT_LT(std::abs(v.front()), 0.01f) << SoundTypeName(s.soundType) << " clicks at its start";
    EXPECT_LT(std::abs(v.back()), 0.01f) << SoundTypeName(s.soundType) << " clicks at its end";
    float peak = 0;
    for (float x : v) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.3f) << SoundTypeName(s.soundType) << " is barely audible";
    EXPECT_LT(peak, 0.95f) << SoundTypeName(s.soundType) << " leaves no headroom";
  }
  const Sound& hit = content.sounds[3];
  EXPECT_FALSE(hit.isLoop) << "one thud per strike";
  // 17 frames at 60 per second last 0.2833 s, which is 12495 samples at 44100 Hz; the added term
  // allows one sample more.
  EXPECT_LE(hit.clip->Length(), 17.0 / 60.0 + 1.0 / 44100) << "over before a held strike's next one starts it again";
}

// The first entry gives only the two required keys and so pins the defaults. The second sets each
// optional key to something other than its default, so a key the loader ignored would show.
TEST(SoundLoader, ReadsEveryFieldAndKeepsTheDefaults) {
  ContentDir c("fields");
  c.Write("sounds.json", R"([
    {"type": "Fail", "file": "blip.wav"},
    {"type": "Click", "file": "blip.wav", "volume": 0.9, "pitch": 1.5, "loop": true, "cooldown": true}
  ])");
  GameContent content;
  auto problem = c.Load(content);
  ASSERT_FALSE(problem) << *problem;
  ASSERT_EQ(content.sounds.size(), 2u);
  const Sound& plain = content.sounds[0];
  EXPECT_EQ(plain.soundType, SoundType::Fail);
  EXPECT_FLOAT_EQ(plain.volume, 0.38f);
  EXPECT_FLOAT_EQ(plain.pitch, 1.0f);
  EXPECT_FALSE(plain.isLoop);
  EXPECT_FALSE(plain.hasCooldown);
  ASSERT_TRUE(plain.clip);
  EXPECT_EQ(plain.clip->sampleRate, 22050);
  EXPECT_EQ(plain.clip->Frames(), 3);
  const Sound& tuned = content.sounds[1];
  EXPECT_FLOAT_EQ(tuned.volume, 0.9f);
  EXPECT_FLOAT_EQ(tuned.pitch, 1.5f);
  EXPECT_TRUE(tuned.isLoop);
  EXPECT_TRUE(tuned.hasCooldown);
}

// An empty list is valid, unlike a missing sounds.json, which MissingFileIsNamed expects to be a
// problem.
TEST(SoundLoader, EmptyListIsAQuietGame) {
  ContentDir c("empty");
  c.Write("sounds.json", "[]");
  GameContent content;
  EXPECT_FALSE(c.Load(content));
  EXPECT_TRUE(content.sounds.empty());
}

TEST(SoundLoader, MistakesAreNamedWithTheirPlace) {
  struct Case {
    std::string json;
    std::string expected;  // after "<dir>/sounds.json: "
  };
  // Messages count sounds from 1 and give the zero-based index beside it, so the repeated Click in
  // third place is "sound 3 (index 2)" and points back to sound 1. An expected text may stop
  // early, as "not valid JSON" does, because only the start of the message is compared.
  const std::vector<Case> cases = {
      {"{\"sounds\": []}", "expected a list of sounds, one per sound type"},
      {"[{\"type\": \"Click\", \"file\": \"blip.wav\",}]", "not valid JSON"},
      {"[42]", "sound 1 (index 0): expected an object with \"type\" and \"file\""},
      {"[{\"file\": \"blip.wav\"}]", "sound 1 (index 0): type: expected one of Click, Victoty, Fail, HammerHit"},
      {"[{\"type\": \"Victory\", \"file\": \"blip.wav\"}]",
       "sound 1 (index 0): type: \"Victory\" is not a sound type (expected one of Click, Victoty, Fail, HammerHit)"},
      {"[{\"type\": \"None\", \"file\": \"blip.wav\"}]", "sound 1 (index 0): type: \"None\" is not a sound type"},
      {"[{\"type\": \"Click\", \"file\": \"blip.wav\"}, {\"type\": \"Fail\", \"file\": \"blip.wav\"}, {\"type\": \"Click\", "
       "\"file\": \"blip.wav\"}]",
       "sound 3 (index 2): type: Click is already listed as sound 1; each type plays one sound"},
      {"[{\"type\": \"Click\"}]", "sound 1 (index 0): file: expected the name of a WAV file"},
      {"[{\"type\": \"Click\", \"file\": \"nope.wav\"}]", "sound 1 (index 0): file: \"nope.wav\" not found in "},
      {"[{\"type\": \"Click\", \"file\": \"../sounds.json\"}]",
       "sound 1 (index 0): file: \"../sounds.json\" must be a relative name inside the sound folder"},
      {"[{\"type\": \"Click\", \"file\": \"/etc/passwd\"}]",
       "sound 1 (index 0): file: \"/etc/passwd\" must be a relative name inside the sound folder"},
      {"[{\"type\": \"Click\", \"file\": \"broken.wav\"}]", "sound 1 (index 0): file: "},
      {"[{\"type\": \"Click\", \"file\": \"blip.wav\", \"volume\": 1.5}]",
       "sound 1 (index 0): volume: 1.5 is out of range (expected from 0 to 1)"},
      {"[{\"type\": \"Click\", \"file\": \"blip.wav\", \"volume\": \"loud\"}]",
       "sound 1 (index 0): volume: expected a number from 0 to 1"},
      {"[{\"type\": \"Click\", \"file\": \"blip.wav\", \"pitch\": 0}]",
       "sound 1 (index 0): pitch: 0 is out of range (expected above 0, up to 3)"},
      {"[{\"type\": \"Click\", \"file\": \"blip.wav\", \"loop\": 1}]", "sound 1 (index 0): loop: expected true or false"},
      {"[{\"type\": \"Click\", \"file\": \"blip.wav\", \"cooldown\": \"yes\"}]",
       "sound 1 (index 0): cooldown: expected true or false"},
      {"[{\"type\": \"Click\", \"file\": \"blip.wav\", \"colldown\": true}]",
       "sound 1 (index 0): unknown key 'colldown', did you mean 'cooldown'?"},
  };
  ContentDir c("mistakes");
  c.Write("sounds/broken.wav", "RIFF but not really");
  const std::string path = (c.dir / "sounds.json").string();
  for (const Case& k : cases) {
    c.Write("sounds.json", k.json);
    GameContent content;
    content.sounds.push_back(Sound{});  // a failed load must leave the section as it was
    auto problem = c.Load(content);
    ASSERT_TRUE(problem) << k.json;
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the message starts with the path and the expected text.
    EXPECT_EQ(problem->rfind(path + ": " + k.expected, 0), 0u) << "got: " << *problem;
    // The placeholder alone must remain. The repeated Click tests this hardest: two good entries
    // stand before the bad one, and neither may have been added.
    EXPECT_EQ(content.sounds.size(), 1u) << k.json;
  }
}

TEST(SoundLoader, BrokenClipNamesTheWavFileAndWhere) {
  ContentDir c("broken");
  auto bytes = ContentDir::Wav16({0, 100, 200, 300});
  // Four samples make 52 bytes, cut here to 49. The data chunk starts at byte 36 (12 for RIFF and
  // WAVE, 24 for the fmt chunk) and promises 8 bytes, but only 5 follow its header.
  bytes.resize(bytes.size() - 3);  // a truncated download
  c.WriteBytes("sounds/cut.wav", bytes);
  c.Write("sounds.json", R"([{"type": "Fail", "file": "cut.wav"}])");
  GameContent content;
  auto problem = c.Load(content);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("sound 1 (index 0): file: " + (c.dir / "sounds" / "cut.wav").string() + ": byte 36: chunk 'data'"),
            std::string::npos)
      << *problem;
}

TEST(SoundLoader, MissingFileIsNamed) {
  ContentDir c("missing");
  GameContent content;
  auto problem = c.Load(content);
  ASSERT_TRUE(problem);
  EXPECT_EQ(*problem, (c.dir / "sounds.json").string() + ": cannot be read");
}

// Walks one late clip through its states: listed but absent, damaged, complete, and already
// delivered. The order matters, because the later steps show that a failed arrival leaves the file
// waiting and a successful one takes it off the list.
TEST(SoundLoader, ALateClipIsReadWhenItArrives) {
  ContentDir c("late");
  c.Write("sounds.json", R"([{"type": "Click", "file": "blip.wav"}, {"type": "Victoty", "file": "end.wav"},
                             {"type": "Fail", "file": "end.wav"}])");
  c.Write("sounds/late.json", R"(["end.wav"])");
  GameContent content;
  // ArriveLateSound gets only the content and a file name, so the folder to read from has to
  // travel in content.
  content.dir = c.dir.string();
  auto problem = c.Load(content);
  ASSERT_FALSE(problem) << *problem;
  ASSERT_EQ(content.sounds.size(), 3u);
  EXPECT_TRUE(content.sounds[0].clip);
  EXPECT_FALSE(content.sounds[1].clip) << "silent until it comes";
  ASSERT_EQ(content.lateSounds.count("end.wav"), 1u);

  const std::string path = (c.dir / "sounds" / "end.wav").string();
  auto missing = ArriveLateSound(content, "end.wav");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find(path), std::string::npos) << missing.Error();
  auto bytes = ContentDir::Wav16({0, 100, 200, 300});
  bytes.resize(bytes.size() - 3);
  c.WriteBytes("sounds/end.wav", bytes);
  auto damaged = ArriveLateSound(content, "end.wav");
  ASSERT_FALSE(damaged);
  EXPECT_NE(damaged.Error().find(path + ": byte 36: chunk 'data'"), std::string::npos) << damaged.Error();
  EXPECT_FALSE(content.sounds[1].clip) << "a damaged clip leaves its sounds silent";

  c.WriteBytes("sounds/end.wav", ContentDir::Wav16({0, 4096, 8192, 0}));
  auto arrived = ArriveLateSound(content, "end.wav");
  ASSERT_TRUE(arrived) << arrived.Error();
  // Both sounds that name the file get the clip, and their types come back in list order.
  EXPECT_EQ(*arrived, (std::vector<SoundType>{SoundType::Victoty, SoundType::Fail}));
  ASSERT_TRUE(content.sounds[1].clip);
  EXPECT_EQ(content.sounds[1].clip->Frames(), 4);
  // Compares shared pointers: both sounds hold the same clip object, not two equal copies.
  EXPECT_EQ(content.sounds[2].clip, content.sounds[1].clip);
  EXPECT_TRUE(content.lateSounds.empty());
  auto again = ArriveLateSound(content, "end.wav");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.Error(), "\"end.wav\" is not a sound clip that comes later (sounds/late.json)");
}

TEST(SoundLoader, LateListMistakesAreNamed) {
  struct Case {
    std::string json;
    std::string expected;  // after "<dir>/sounds/late.json: "
  };
  // Entries count from 1 here too. In the last case blip.wav passes because a sound uses it, so
  // the message has to name entry 2.
  const std::vector<Case> cases = {
      {"{\"end.wav\": true}", "expected a list of clip file names"},
      {"[7]", "entry 1: expected a clip file name"},
      {"[\"../end.wav\"]", "entry 1: \"../end.wav\" must be a relative name inside the sound folder"},
      {"[\"blip.wav\", \"gone.wav\"]", "entry 2: \"gone.wav\" is not the file of any sound in "},
  };
  for (const Case& k : cases) {
    // Each round's folder is removed at the end of the loop body, so reusing one name still starts
    // from a fresh folder.
    ContentDir c("late_mistakes");
    c.Write("sounds.json", R"([{"type": "Click", "file": "blip.wav"}])");
    c.Write("sounds/late.json", k.json);
    GameContent content;
    auto problem = c.Load(content);
    ASSERT_TRUE(problem) << k.json;
    const std::string path = (c.dir / "sounds" / "late.json").string();
    EXPECT_EQ(problem->rfind(path + ": " + k.expected, 0), 0u) << "got: " << *problem;
  }
}
