// sprite_bench: the time to paint each built-in icon at the size the renderer paints it
// (256 px), beside the same icon painted pixel by pixel for every shape, and the ratio.
// An icon is painted the first time a screen shows it, in the middle of a frame, so this
// is what a first look at a window costs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/SpriteArt.h"

using namespace qb;

namespace {

constexpr int SIZE = 256;

// The best of `reps` paints, in milliseconds.
template <typename Paint>
double BestMs(int reps, Paint paint) {
  double best = 1e300;
  for (int r = 0; r < reps; ++r) {
    const auto began = std::chrono::steady_clock::now();
    paint();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--quick") {
      reps = 1;
    } else {
      std::fprintf(stderr, "sprite_bench: unknown argument %s\nusage: sprite_bench [--quick]\n", a.c_str());
      return 2;
    }
  }
  std::printf("%-10s %12s %16s %7s\n", "icon", "painted ms", "every pixel ms", "ratio");
  double fast = 0, reference = 0, worst = 0;
  std::vector<std::uint8_t> rgba;
  for (const std::string& name : SpriteArt::Names()) {
    const double f = BestMs(reps, [&] { SpriteArt::Paint(name, SIZE, rgba); });
    const double r = BestMs(reps, [&] { SpriteArt::PaintStraightforward(name, SIZE, rgba); });
    std::printf("%-10s %12.2f %16.2f %6.1fx\n", name.c_str(), f, r, r / f);
    fast += f;
    reference += r;
    worst = std::max(worst, f);
  }
  std::printf("all %zu icons: %.1f ms against %.1f ms pixel by pixel (%.1fx); the slowest icon %.2f ms\n",
              SpriteArt::Names().size(), fast, reference, reference / fast, worst);
  return 0;
}
