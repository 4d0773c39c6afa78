// Makes the game's four sound clips (letter click, win jingle, fail buzz, hammer hit) as
// 16-bit mono WAV files, so the sounds are reproducible from source instead of being
// opaque binaries in the tree. Run at build time: soundgen OUTPUT_DIR.
//
// Every clip starts and ends on silence through short raised-cosine ramps, so nothing
// clicks at a start, a stop or a loop seam.
//
// Each clip has its own sample rate (the mixer resamples by clip rate). The tonal ones,
// the jingle and the buzz, have nothing above about 3.2 kHz, so 22050 Hz loses nothing
// of them and halves their bytes on the page; the click and the hammer hit carry noise
// up to the top of the band and stay at 44100 Hz.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FULL_RATE = 44100;
constexpr int HALF_RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// A clip being made: `seconds` of silence at `rate` to add sound into.
struct Samples {
  Samples(int rate, double seconds) : rate(rate), v(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0) {}
  double Seconds(std::size_t i) const { return static_cast<double>(i) / rate; }
  std::size_t Frame(double seconds) const { return static_cast<std::size_t>(seconds * rate); }
  std::size_t size() const { return v.size(); }
  double& operator[](std::size_t i) { return v[i]; }

  int rate;
  std::vector<double> v;
};

// 0 -> 1 over `seconds` as half a cosine: no corner where the ramp meets the sound.
double RampIn(double t, double seconds) { return t >= seconds ? 1.0 : 0.5 - 0.5 * std::cos(PI * t / seconds); }

// Shapes both ends of a clip to silence.
void Fade(Samples& s, double inSeconds, double outSeconds) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = s.Seconds(i);
    const double fromEnd = s.Seconds(s.size() - 1 - i);
    s[i] *= RampIn(t, inSeconds) * RampIn(fromEnd, outSeconds);
  }
}

void Normalise(Samples& s, double peak) {
  double top = 0.0;
  for (double v : s.v) top = std::max(top, std::fabs(v));
  if (top > 0.0)
    for (double& v : s.v) v *= peak / top;
}

// Repeatable noise (the same clip on every build).
struct Noise {
  std::uint32_t state = 0x9E3779B9u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
  }
};

// A bell-like note: a few harmonics, the higher ones dying faster.
void AddBell(Samples& s, double start, double freq, double amp, double decay) {
  const std::size_t first = s.Frame(start);
  for (std::size_t i = first; i < s.size(); ++i) {
    const double t = s.Seconds(i - first);
    const double env = RampIn(t, 0.004) * std::exp(-t / decay);
    if (env < 1e-5 && t > 0.01) break;
    const double w = 2.0 * PI * freq * t;
    s[i] += amp * env *
            (std::sin(w) + 0.35 * std::exp(-t / (decay * 0.5)) * std::sin(2.0 * w) +
             0.12 * std::exp(-t / (decay * 0.3)) * std::sin(3.0 * w));
  }
}

// Letter tap: a short, soft wooden tick with a touch of pitch drop.
Samples Click() {
  Samples s(FULL_RATE, 0.07);
  Noise noise;
  double phase = 0.0;
  double low = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = s.Seconds(i);
    const double freq = 1100.0 + 250.0 * std::exp(-t / 0.01);
    phase += 2.0 * PI * freq / s.rate;
    low += 0.25 * (noise.Next() - low);  // a gentle low-pass keeps the attack from hissing
    s[i] = std::exp(-t / 0.014) * (std::sin(phase) + 0.25 * std::sin(2.0 * phase) * std::exp(-t / 0.006)) +
           0.35 * low * std::exp(-t / 0.003);
  }
  Fade(s, 0.0015, 0.01);
  Normalise(s, 0.6);
  return s;
}

// Win: a rising major arpeggio that rings out on the octave, with a soft chord under it.
Samples Victory() {
  Samples s(HALF_RATE, 1.4);
  const double c5 = 523.25, e5 = 659.26, g5 = 783.99, c6 = 1046.50;
  AddBell(s, 0.00, c5, 0.8, 0.20);
  AddBell(s, 0.11, e5, 0.8, 0.20);
  AddBell(s, 0.22, g5, 0.8, 0.22);
  AddBell(s, 0.33, c6, 1.0, 0.40);
  AddBell(s, 0.33, g5, 0.35, 0.45);
  AddBell(s, 0.33, e5, 0.30, 0.45);
  Fade(s, 0.002, 0.25);
  Normalise(s, 0.7);
  return s;
}

// Fail: two falling "wah" notes of a warm buzz (a few sawtooth harmonics, wobbling).
Samples Fail() {
  Samples s(HALF_RATE, 0.75);
  struct Note {
    double start, length, freq;
  };
  for (Note n : {Note{0.0, 0.30, 233.08}, Note{0.32, 0.43, 174.61}}) {
    const std::size_t first = s.Frame(n.start);
    const std::size_t count = s.Frame(n.length);
    double phase = 0.0;
    for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
      const double t = s.Seconds(k);
      const double bend = 1.0 - 0.04 * t / n.length;  // each note sags a little
      const double vibrato = 1.0 + 0.012 * std::sin(2.0 * PI * 5.5 * t);
      phase += 2.0 * PI * n.freq * bend * vibrato / s.rate;
      double v = 0.0;
      for (int h = 1; h <= 7; ++h) v += std::sin(h * phase) / h * std::exp(-0.15 * h);
      const double env = RampIn(t, 0.012) * RampIn(n.length - t, 0.05) * (0.75 + 0.25 * std::exp(-t / 0.08));
      s[first + k] += v * env;
    }
  }
  Fade(s, 0.002, 0.02);
  Normalise(s, 0.5);
  return s;
}

// Hammer hit: a dull thud with a short knock, then silence to one strike period (17
// frames at 60 per second). It is played once per strike, so a held strike starts it
// again just as it ends.
Samples HammerHit() {
  Samples s(FULL_RATE, 17.0 / 60.0);
  Noise noise;
  double phase = 0.0;
  double low = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = s.Seconds(i);
    if (t > 0.2) break;
    const double freq = 55.0 + 110.0 * std::exp(-t / 0.025);
    phase += 2.0 * PI * freq / s.rate;
    low += 0.08 * (noise.Next() - low);
    const double thud = std::sin(phase) * std::exp(-t / 0.045);
    const double knock = 0.5 * std::sin(2.0 * PI * 880.0 * t) * std::exp(-t / 0.007);
    const double dust = 2.2 * low * std::exp(-t / 0.012);
    s[i] = thud + knock + dust;
  }
  Fade(s, 0.001, 0.08);
  Normalise(s, 0.75);
  return s;
}

void Put16(std::ofstream& out, int v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff), static_cast<char>((v >> 16) & 0xff),
                     static_cast<char>((v >> 24) & 0xff)};
  out.write(b, 4);
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // integer PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(s.rate));
  Put32(out, static_cast<std::uint32_t>(s.rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (double v : s.v) {
    const double c = v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v);
    Put16(out, static_cast<int>(std::lround(c * 32767.0)));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "soundgen: cannot create '%s': %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  struct Clip {
    const char* file;
    Samples (*make)();
  };
  for (Clip c :
       {Clip{"click.wav", Click}, Clip{"victory.wav", Victory}, Clip{"fail.wav", Fail}, Clip{"hammer_hit.wav", HammerHit}}) {
    if (!WriteWav(dir / c.file, c.make())) {
      std::fprintf(stderr, "soundgen: cannot write '%s'\n", (dir / c.file).string().c_str());
      return 1;
    }
  }
  return 0;
}
