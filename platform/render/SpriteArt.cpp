/*
 * Draws a named icon into RGBA bytes: a table lookup gives a painting function and a zoom, the
 * function layers shapes on a float canvas from back to front, and the canvas is then converted to
 * bytes. A shape is a function from a point to a signed distance, negative inside, in a unit
 * square with y up. Min joins shapes, max intersects them, max with a negated distance cuts a
 * hole, and subtracting a constant grows a shape. No distance may change faster than the point
 * moves, or the canvas would skip tiles that hold paint.
 */
#include "platform/render/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/math/MathF.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec4.h"

namespace qb {

namespace {

using Sdf = std::function<float(Vec2)>;

float Len(Vec2 v) { return v.Magnitude(); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float CircleSd(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }

// `half` is the full half-extent, rounded corners included: the box is shrunk by r and the result
// grown by r again. With half.x 0.13 and r 0.03, a point 0.13 right of the centre gives q.x =
// 0.03, and 0.03 - 0.03 = 0, so it lies on the edge. r should not exceed the smaller half-extent.
float BoxSd(Vec2 p, Vec2 c, Vec2 half, float r) {
  Vec2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  // The first term is the distance when the point is outside the shrunk box, the second the
  // negative depth when it is inside; one of them is always 0.
  return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float CapsuleSd(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  // h is how far along the segment the nearest point lies, clamped so that beyond an end the
  // distance is to that end, which makes the round caps. a and b must differ, as the division is
  // by their squared distance.
  float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
  return Len(pa - ba * h) - r;
}

// Works for concave outlines such as stars, and the points may run in either direction. The list
// must not be empty, and neighbouring points, last and first included, must differ, or an edge of
// length 0 divides by zero.
float PolygonSd(Vec2 p, const std::vector<Vec2>& v) {
  // Squared distances are compared through the loop, so one square root at the end is enough.
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
    d = std::min(d, Dot(b, b));
    // An edge counts as crossed when the point's height lies between its ends and the point is on
    // one given side of it. One end is tested with >= and the other with <, so a corner at exactly
    // the point's height is not counted twice. Each crossing flips the sign: an odd number means
    // inside, hence negative.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// r is the middle of the band and thickness its full width: r 0.31 with thickness 0.035 covers
// radii 0.2925 to 0.3275.
float RingSd(Vec2 p, Vec2 c, float r, float thickness) { return std::fabs(Len(p - c) - r) - thickness * 0.5f; }

float SmoothUnion(float a, float b, float k) {
  float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return LerpUnclamped(b, a, h) - k * h * (1.0f - h);
}

// Turns a point counter-clockwise for positive degrees. Shapes are turned by turning the sample
// point the opposite way, so a shape sampled at Rotate(p, c, -a) appears turned by +a.
Vec2 Rotate(Vec2 p, Vec2 c, float degrees) {
  float a = degrees * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
  Vec2 d = p - c;
  return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

// Alternates outer and inner corners, 180 / points degrees apart, starting with a tip at turnDeg
// (90 is straight up). Five points give ten corners at steps of 36 degrees.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float turnDeg = 90.0f) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    float a = (turnDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * DEG2RAD;
    v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return v;
}

// An ellipse's distance, close enough for the soft highlights it is used for.
float EllipseSd(Vec2 p, Vec2 c, Vec2 radii, float turnDeg) {
  Vec2 q = Rotate(p, c, -turnDeg) - c;
  // Scaling by the smaller radius keeps the value from ever exceeding the true distance, which the
  // tile test in Fill depends on. Along the longer radius it reads low: with radii 0.1 and 0.05, a
  // point 0.1 beyond the long end gives 0.05, so soft edges come out wider there.
  float k = std::min(radii.x, radii.y);
  return (Len({q.x / radii.x, q.y / radii.y}) - 1.0f) * k;
}

const Color OUTLINE = Color::Rgb8(43, 36, 61);
const Color WHITE = Color::White();

// A square canvas in unit coordinates (y up) with coverage anti-aliasing of one pixel.
//
// A fill looks at the shape's distance once per tile of pixels first: every shape here
// is a distance (or a min, max or smooth union of distances), which changes by at most
// the distance moved, so a tile whose centre lies farther out than its corners plus the
// soft edge has nothing to paint, and one as deep inside is wholly covered. Most fills cover a small part of the canvas; an icon
// so paints several times faster, which matters when one is painted in the middle of a
// frame on a phone. `everyPixel` paints without the tiles, to show that they change
// nothing.
class Painter {
 public:
  // The canvas starts fully transparent. The size must not be negative, as it is cast to an
  // unsigned type; 0 gives an empty canvas.
  Painter(int size, float zoom, bool everyPixel = false)
      : _n(size),
        _zoom(zoom),
        _everyPixel(everyPixel),
        _px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0.0f) {}

  // Paints the shape over what is already there. softness is the width of the edge as a fraction
  // of the canvas, not scaled by the zoom, and never falls below one pixel: 0.025 on a 100-pixel
  // canvas is a 2.5-pixel edge.
  void Fill(const Sdf& sdf, const std::function<Color(Vec2)>& colour, float softness = 0.0f) {
    const float n = static_cast<float>(_n);
    const float edge = std::max(softness * n, 1.0f);
    // The distance beyond which a pixel's cover is 0, in the drawing's units; the slack
    // covers the rounding of the distances themselves.
    const float reach = 0.5f * edge / (_zoom * n) + 1e-4f;
    // Painting without tiles uses a single tile as large as the canvas and skips the distance test
    // below.
    const int tile = _everyPixel ? _n : TILE;
    for (int ty = 0; ty < _n; ty += tile)
      for (int tx = 0; tx < _n; tx += tile) {
        // The last tiles of a row or column are cut at the canvas edge, so their half sizes,
        // centre and radius are worked out from the actual extent and not from TILE.
        const int x1 = std::min(tx + tile, _n), y1 = std::min(ty + tile, _n);
        bool inside = false;
        if (!_everyPixel) {
          const float halfW = 0.5f * static_cast<float>(x1 - tx), halfH = 0.5f * static_cast<float>(y1 - ty);
          // Half the tile's diagonal in the drawing's units. On a 100-pixel canvas at zoom 1, a
          // full 8 x 8 tile has a radius of about 0.057 and a hard edge a reach of about 0.005, so
          // the tile is skipped when its centre is more than about 0.062 outside.
          const float radius = std::sqrt(halfW * halfW + halfH * halfH) / (_zoom * n);
          const float centre = sdf(At(static_cast<float>(tx) + halfW, static_cast<float>(ty) + halfH));
          if (centre - radius > reach) continue;
          // As deep inside as the edge is wide: every pixel is wholly covered.
          inside = centre + radius < -reach;
        }
        for (int y = ty; y < y1; ++y)
          for (int x = tx; x < x1; ++x) {
            const Vec2 p = At(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Cover falls in a straight line across the edge, with 0.5 exactly on the outline. For
            // a hard edge on 100 pixels at zoom 1, a distance of -0.005 gives 1 and +0.005 gives
            // 0. A tile known to be inside saves the distance call for each pixel.
            const float cover = inside ? 1.0f : Clamp01(0.5f - sdf(p) * _zoom * n / edge);
            if (cover <= 0.0f) continue;
            const Color c = colour(p);
            const float a = c.a * cover;
            // y counts up from the bottom while rows are stored from the top, so y = 0 goes to row
            // _n - 1.
            float* d =
                &_px[(static_cast<std::size_t>(_n - 1 - y) * static_cast<std::size_t>(_n) + static_cast<std::size_t>(x)) * 4];
            // Source-over blending on premultiplied values: the new colour is weighted by its
            // alpha here, while the stored one already carries its own.
            d[0] = c.r * a + d[0] * (1.0f - a);
            d[1] = c.g * a + d[1] * (1.0f - a);
            d[2] = c.b * a + d[2] * (1.0f - a);
            d[3] = a + d[3] * (1.0f - a);
          }
      }
  }
  void Fill(const Sdf& sdf, Color c, float softness = 0.0f) {
    Fill(
        sdf, [c](Vec2) { return c; }, softness);
  }
  // y0 is the height at which the bottom colour stands and y1 that of the top colour. They are
  // heights in the drawing and not in the shape, so parts painted with the same pair line up; they
  // must differ.
  void Gradient(const Sdf& sdf, Color top, Color bottom, float y0 = 0.1f, float y1 = 0.9f) {
    Fill(sdf, [=](Vec2 p) { return Color::Lerp(bottom, top, (p.y - y0) / (y1 - y0)); });
  }
  // The outline lies wholly outside the shape: the shape grown by width is painted first, then the
  // fill covers its middle. Painting them the other way round would hide the fill.
  void Outlined(const Sdf& sdf, Color fill, float width = 0.035f, Color outline = OUTLINE) {
    Fill([&](Vec2 p) { return sdf(p) - width; }, outline);
    Fill(sdf, fill);
  }
  // A soft drop shadow under the shape: depth without a hard outline.
  void Shadow(const Sdf& sdf, float drop = 0.025f, float alpha = 0.3f) {
    // Sampling at y + drop moves the shape down by drop. Adding 0.01 shrinks it a little, so the
    // blurred edge stays mostly under the shape and shows mainly below it.
    Fill([&](Vec2 p) { return sdf({p.x, p.y + drop}) + 0.01f; }, Color{0, 0, 0, alpha}, 0.025f);
  }
  void Glyph(const Sdf& sdf) {
    Shadow(sdf);
    Fill(sdf, WHITE);
  }

  // Replaces the vector's contents with size * size * 4 bytes and undoes the premultiplication. A
  // stored red of 0.25 under an alpha of 0.5 becomes 0.5, byte 128.
  void Write(std::vector<std::uint8_t>& rgba) const {
    rgba.assign(_px.size(), 0);
    for (std::size_t i = 0; i < _px.size(); i += 4) {
      float a = _px[i + 3];
      // Clamping comes before the cast, so a value slightly above 1 from rounding cannot wrap
      // round to a small byte.
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
      rgba[i + 3] = byte(a);
      // Fully transparent pixels keep the zeros from assign; dividing by their alpha would be a
      // division by zero.
      if (a <= 0.0f) continue;
      rgba[i + 0] = byte(_px[i + 0] / a);
      rgba[i + 1] = byte(_px[i + 1] / a);
      rgba[i + 2] = byte(_px[i + 2] / a);
    }
  }

 private:
  // In pixels, whatever the canvas size. Larger tiles need fewer centre tests but leave more
  // pixels to work out along the edges.
  static constexpr int TILE = 8;

  // A point of the canvas, in pixels from the bottom left, in the drawing's units.
  Vec2 At(float x, float y) const {
    const float n = static_cast<float>(_n);
    // The zoom is about the canvas centre. At 0.9 the left edge maps to 0.5 - 0.5 / 0.9, about
    // -0.056, so a drawing may run that far past the unit square on each side without being cut.
    return Vec2{0.5f, 0.5f} + (Vec2{x / n, y / n} - Vec2{0.5f, 0.5f}) / _zoom;
  }

  int _n;
  float _zoom;  // drawings that reach the edge are painted a little smaller
  bool _everyPixel;
  std::vector<float> _px;  // premultiplied, top row first
};

// Discs of falling radius leave rings of the earlier ones visible: the rim shows between 0.41 and
// 0.45. The lambdas hold references to locals, which is sound because Fill finishes with them
// before it returns.
void Coin(Painter& g) {
  Vec2 c{0.5f, 0.5f};
  g.Shadow([&](Vec2 p) { return CircleSd(p, c, 0.44f); });
  g.Fill([&](Vec2 p) { return CircleSd(p, c, 0.45f); }, Color::Rgb8(150, 92, 0));
  g.Gradient([&](Vec2 p) { return CircleSd(p, c, 0.41f); }, Color::Rgb8(255, 228, 110), Color::Rgb8(247, 160, 20));
  g.Fill([&](Vec2 p) { return RingSd(p, c, 0.31f, 0.035f); }, Color::Rgb8(214, 132, 0));
  auto star = StarPoints({0.5f, 0.49f}, 0.18f, 0.08f, 5);
  g.Fill([&](Vec2 p) { return PolygonSd(p, star); }, Color::Rgb8(255, 244, 190));
  g.Fill([&](Vec2 p) { return EllipseSd(p, {0.35f, 0.7f}, {0.1f, 0.05f}, 40.0f); }, Color{1, 1, 1, 0.5f}, 0.02f);
}

void Lamp(Painter& g) {
  std::vector<Vec2> neck{{0.37f, 0.4f}, {0.63f, 0.4f}, {0.6f, 0.28f}, {0.4f, 0.28f}};
  // The smooth union turns the corner between the round glass and the neck into a curve.
  auto bulb = [&](Vec2 p) { return SmoothUnion(CircleSd(p, {0.5f, 0.6f}, 0.27f), PolygonSd(p, neck), 0.06f); };
  auto base = [&](Vec2 p) { return BoxSd(p, {0.5f, 0.22f}, {0.13f, 0.075f}, 0.03f); };
  auto tip = [&](Vec2 p) { return BoxSd(p, {0.5f, 0.12f}, {0.07f, 0.045f}, 0.035f); };
  auto all = [&](Vec2 p) { return std::min(bulb(p), std::min(base(p), tip(p))); };
  // Rays say "idea" more than the bulb alone does.
  for (float a : {30.0f, 60.0f, 90.0f, 120.0f, 150.0f}) {
    Vec2 dir{std::cos(a * DEG2RAD), std::sin(a * DEG2RAD)};
    // Measured from the bulb's centre, a ray's yellow starts at 0.33 - 0.022 = 0.308, just clear
    // of the bulb's outline at 0.27 + 0.035 = 0.305. The ray's own outline reaches in to 0.283, so
    // the rays have to be painted before the bulb covers it.
    Vec2 from = Vec2{0.5f, 0.6f} + dir * 0.33f, to = Vec2{0.5f, 0.6f} + dir * 0.39f;
    g.Outlined([=](Vec2 p) { return CapsuleSd(p, from, to, 0.022f); }, Color::Rgb8(255, 214, 64), 0.025f);
  }
  g.Shadow(all);
  // One outline round the union of the parts; outlining each part separately would draw dark lines
  // across the joints.
  g.Fill([&](Vec2 p) { return all(p) - 0.035f; }, OUTLINE);
  g.Gradient(bulb, Color::Rgb8(255, 248, 180), Color::Rgb8(255, 196, 45), 0.3f, 0.85f);
  g.Fill(
      [](Vec2 p) {
        // The filament is four capsules end to end; each starts where another stops, and the round
        // caps fill the bends.
        float d =
            std::min(CapsuleSd(p, {0.45f, 0.33f}, {0.44f, 0.5f}, 0.016f), CapsuleSd(p, {0.55f, 0.33f}, {0.56f, 0.5f}, 0.016f));
        d = std::min(d, CapsuleSd(p, {0.44f, 0.5f}, {0.5f, 0.56f}, 0.016f));
        return std::min(d, CapsuleSd(p, {0.5f, 0.56f}, {0.56f, 0.5f}, 0.016f));
      },
      Color::Rgb8(240, 130, 0));
  // Painted after the bulb because the two overlap: the neck goes down to 0.28 and the base up to
  // 0.295.
  g.Fill(base, Color::Rgb8(170, 180, 196));
  g.Fill([](Vec2 p) { return BoxSd(p, {0.5f, 0.22f}, {0.13f, 0.012f}, 0.006f); }, Color::Rgb8(118, 128, 146));
  g.Fill(tip, Color::Rgb8(118, 128, 146));
  g.Fill([](Vec2 p) { return EllipseSd(p, {0.4f, 0.7f}, {0.08f, 0.045f}, 50.0f); }, Color{1, 1, 1, 0.7f}, 0.015f);
}

void Bomb(Painter& g) {
  auto body = [](Vec2 p) { return CircleSd(p, {0.45f, 0.41f}, 0.33f); };
  // The sample is turned by +45 degrees, so the cap leans 45 degrees clockwise, towards the upper
  // right where the fuse leaves it.
  auto cap = [](Vec2 p) { return BoxSd(Rotate(p, {0.67f, 0.67f}, 45.0f), {0.67f, 0.67f}, {0.085f, 0.06f}, 0.02f); };
  auto fuse = [](Vec2 p) {
    return std::min(CapsuleSd(p, {0.7f, 0.71f}, {0.76f, 0.8f}, 0.022f), CapsuleSd(p, {0.76f, 0.8f}, {0.84f, 0.84f}, 0.022f));
  };
  auto shell = [&](Vec2 p) { return std::min(body(p), cap(p)); };
  g.Shadow(shell);
  // The fuse comes before the shell's outline, which then hides the end stuck in the cap.
  g.Outlined(fuse, Color::Rgb8(196, 140, 82), 0.022f);
  g.Fill([&](Vec2 p) { return shell(p) - 0.035f; }, OUTLINE);
  g.Gradient(body, Color::Rgb8(96, 106, 130), Color::Rgb8(42, 46, 60), 0.1f, 0.75f);
  g.Fill(cap, Color::Rgb8(140, 150, 170));
  g.Fill([](Vec2 p) { return EllipseSd(p, {0.33f, 0.53f}, {0.09f, 0.05f}, 45.0f); }, Color{1, 1, 1, 0.45f}, 0.02f);
  auto spark = StarPoints({0.85f, 0.85f}, 0.12f, 0.045f, 8);
  // Turned by half a step: the core's tips stand at 112.5 degrees and every 45 from there, between
  // the spark's tips at 90 and 135.
  auto core = StarPoints({0.85f, 0.85f}, 0.07f, 0.03f, 8, 112.5f);
  g.Fill([&](Vec2 p) { return PolygonSd(p, spark); }, Color::Rgb8(255, 140, 0));
  g.Fill([&](Vec2 p) { return PolygonSd(p, core); }, Color::Rgb8(255, 236, 140));
}

void Gear(Painter& g) {
  g.Glyph([](Vec2 p) {
    Vec2 c{0.5f, 0.5f};
    float d = CircleSd(p, c, 0.27f);
    for (int i = 0; i < 8; ++i) {
      float a = 45.0f * static_cast<float>(i);
      // Turning the sample back by a lets the one box on the right stand for the tooth at angle a.
      // It spans 0.22 to 0.4 from the centre and the disc reaches 0.27, so each tooth is joined to
      // the disc.
      Vec2 q = Rotate(p, c, -a);
      d = std::min(d, BoxSd(q, {0.5f + 0.31f, 0.5f}, {0.09f, 0.075f}, 0.025f));
    }
    // The hole is cut last, after all the teeth are joined.
    return std::max(d, -CircleSd(p, c, 0.11f));
  });
}

void Cart(Painter& g) {
  std::vector<Vec2> basket{{0.27f, 0.68f}, {0.86f, 0.68f}, {0.76f, 0.4f}, {0.33f, 0.4f}};
  g.Glyph([&](Vec2 p) {
    float b = PolygonSd(p, basket) - 0.02f;
    // The slots are cut while b is the basket alone; cutting after the unions below would also cut
    // any bar or wheel that crossed them.
    b = std::max(b, -BoxSd(p, {0.44f, 0.54f}, {0.018f, 0.085f}, 0.01f));
    b = std::max(b, -BoxSd(p, {0.6f, 0.54f}, {0.018f, 0.085f}, 0.01f));
    float d = std::min(b, CapsuleSd(p, {0.1f, 0.77f}, {0.22f, 0.77f}, 0.038f));
    d = std::min(d, CapsuleSd(p, {0.22f, 0.77f}, {0.34f, 0.36f}, 0.036f));
    d = std::min(d, CapsuleSd(p, {0.34f, 0.36f}, {0.3f, 0.29f}, 0.032f));
    d = std::min(d, CapsuleSd(p, {0.3f, 0.29f}, {0.78f, 0.29f}, 0.032f));
    d = std::min(d, CircleSd(p, {0.36f, 0.17f}, 0.065f));
    return std::min(d, CircleSd(p, {0.72f, 0.17f}, 0.065f));
  });
}

void Hand(Painter& g) {
  Color skin = WHITE, shade = Color::Rgb8(222, 228, 242);
  auto sleeve = [](Vec2 p) { return BoxSd(p, {0.55f, 0.1f}, {0.19f, 0.075f}, 0.035f); };
  auto palm = [](Vec2 p) {
    return std::min(BoxSd(p, {0.55f, 0.32f}, {0.21f, 0.16f}, 0.11f), CapsuleSd(p, {0.36f, 0.3f}, {0.23f, 0.45f}, 0.07f));
  };
  auto finger = [](Vec2 p) { return CapsuleSd(p, {0.42f, 0.42f}, {0.42f, 0.86f}, 0.082f); };
  // Used for the shadow only, so that the parts cast one shadow and not overlapping darker ones.
  auto all = [&](Vec2 p) { return std::min(std::min(sleeve(p), palm(p)), finger(p)); };
  g.Shadow(all, 0.03f, 0.35f);
  g.Outlined(sleeve, Color::Rgb8(76, 201, 240));
  g.Outlined(palm, skin);
  g.Gradient(palm, skin, shade, 0.4f, 0.18f);
  // Curled fingers, each outlined over the palm, so their gaps read as lines.
  const Vec2 curls[3][2] = {{{0.55f, 0.43f}, {0.55f, 0.52f}}, {{0.67f, 0.41f}, {0.67f, 0.49f}}, {{0.77f, 0.37f}, {0.77f, 0.44f}}};
  const float radius[3] = {0.068f, 0.064f, 0.058f};
  // From the outermost finger inwards, so each one overlaps the one to its right. The first two
  // are 0.12 apart and their radii add up to 0.132, so the order decides which outline shows
  // between them.
  for (int i = 2; i >= 0; --i) {
    Vec2 a = curls[i][0], b = curls[i][1];
    float r = radius[i];
    g.Outlined([=](Vec2 p) { return CapsuleSd(p, a, b, r); }, skin, 0.03f);
  }
  // The pointing finger is painted after the curled ones because it overlaps the nearest: they are
  // 0.13 apart with radii of 0.082 and 0.068.
  g.Outlined(finger, skin);
  g.Fill([](Vec2 p) { return EllipseSd(p, {0.42f, 0.8f}, {0.04f, 0.025f}, 0.0f); }, shade);
}

void Play(Painter& g) {
  std::vector<Vec2> tri{{0.37f, 0.28f}, {0.37f, 0.72f}, {0.76f, 0.5f}};
  // Growing the triangle by 0.06 rounds its corners by the same radius, so it reaches 0.06 past
  // the points listed.
  g.Glyph([&](Vec2 p) { return PolygonSd(p, tri) - 0.06f; });
}

void Lock(Painter& g) {
  g.Glyph([](Vec2 p) {
    // 0.6 - p.y is negative above y = 0.6, so the max keeps just the upper half of the ring. The
    // legs below continue it: they stand at 0.5 +/- 0.16 with a radius of half the ring's
    // thickness, and end at 0.46, inside the body whose top is at 0.52.
    float shackle = std::max(RingSd(p, {0.5f, 0.6f}, 0.16f, 0.075f), 0.6f - p.y);
    shackle = std::min(shackle, CapsuleSd(p, {0.34f, 0.6f}, {0.34f, 0.46f}, 0.0375f));
    shackle = std::min(shackle, CapsuleSd(p, {0.66f, 0.6f}, {0.66f, 0.46f}, 0.0375f));
    float body = BoxSd(p, {0.5f, 0.32f}, {0.26f, 0.2f}, 0.06f);
    std::vector<Vec2> slot{{0.475f, 0.36f}, {0.525f, 0.36f}, {0.545f, 0.22f}, {0.455f, 0.22f}};
    float hole = std::min(CircleSd(p, {0.5f, 0.37f}, 0.055f), PolygonSd(p, slot));
    // The keyhole is cut from the body before the shackle is joined.
    return std::min(shackle, std::max(body, -hole));
  });
}

void Close(Painter& g) {
  g.Glyph([](Vec2 p) {
    return std::min(CapsuleSd(p, {0.28f, 0.28f}, {0.72f, 0.72f}, 0.085f), CapsuleSd(p, {0.28f, 0.72f}, {0.72f, 0.28f}, 0.085f));
  });
}

void Check(Painter& g) {
  g.Glyph([](Vec2 p) {
    return std::min(CapsuleSd(p, {0.22f, 0.52f}, {0.42f, 0.32f}, 0.085f), CapsuleSd(p, {0.42f, 0.32f}, {0.8f, 0.72f}, 0.085f));
  });
}

void Plus(Painter& g) {
  g.Glyph([](Vec2 p) {
    return std::min(CapsuleSd(p, {0.5f, 0.22f}, {0.5f, 0.78f}, 0.085f), CapsuleSd(p, {0.22f, 0.5f}, {0.78f, 0.5f}, 0.085f));
  });
}

void Star(Painter& g) {
  auto star = StarPoints({0.5f, 0.47f}, 0.42f, 0.2f, 5);
  auto sd = [&](Vec2 p) { return PolygonSd(p, star) + 0.0f; };
  g.Shadow(sd);
  // The rim is the star grown by 0.04, painted under the gradient, which leaves it showing all
  // round.
  g.Fill([&](Vec2 p) { return sd(p) - 0.04f; }, Color::Rgb8(168, 96, 0));
  g.Gradient(sd, Color::Rgb8(255, 232, 110), Color::Rgb8(255, 168, 0), 0.1f, 0.85f);
  g.Fill([](Vec2 p) { return EllipseSd(p, {0.42f, 0.62f}, {0.08f, 0.04f}, 35.0f); }, Color{1, 1, 1, 0.55f}, 0.02f);
}

void Video(Painter& g) {
  std::vector<Vec2> lens{{0.64f, 0.5f}, {0.88f, 0.68f}, {0.88f, 0.32f}};
  std::vector<Vec2> play{{0.33f, 0.4f}, {0.33f, 0.6f}, {0.49f, 0.5f}};
  g.Glyph([&](Vec2 p) {
    float body = BoxSd(p, {0.41f, 0.5f}, {0.27f, 0.2f}, 0.06f);
    // The play triangle is a hole in the body, not a white shape on it, so what lies behind the
    // icon shows through.
    body = std::max(body, -(PolygonSd(p, play) - 0.015f));
    return std::min(body, PolygonSd(p, lens) - 0.025f);
  });
}

void Skip(Painter& g) {
  std::vector<Vec2> a{{0.18f, 0.28f}, {0.18f, 0.72f}, {0.48f, 0.5f}};
  std::vector<Vec2> b{{0.46f, 0.28f}, {0.46f, 0.72f}, {0.76f, 0.5f}};
  g.Glyph([&](Vec2 p) {
    float d = std::min(PolygonSd(p, a) - 0.04f, PolygonSd(p, b) - 0.04f);
    return std::min(d, BoxSd(p, {0.83f, 0.5f}, {0.045f, 0.25f}, 0.035f));
  });
}

// Shared by the sound and sound_off icons, so the speaker stays the same when one replaces the
// other. Its right side ends at 0.52, and both icons keep their marks to the right of that.
float SpeakerSd(Vec2 p) {
  std::vector<Vec2> cone{{0.3f, 0.61f}, {0.3f, 0.39f}, {0.5f, 0.22f}, {0.5f, 0.78f}};
  return std::min(BoxSd(p, {0.24f, 0.5f}, {0.1f, 0.12f}, 0.03f), PolygonSd(p, cone) - 0.02f);
}

void Sound(Painter& g) {
  g.Glyph([](Vec2 p) {
    Vec2 c{0.5f, 0.5f};
    // The waves end on the two rays 48 degrees either side of the speaker's axis: the
    // distance to the wedge between them cuts the rings.
    const float s = std::sin(48.0f * DEG2RAD), k = std::cos(48.0f * DEG2RAD);
    Vec2 d = p - c;
    // Each term is the distance to a line through the centre, exact because s and k are the sine
    // and cosine of one angle. Both are negative only inside the wedge to the right; behind the
    // speaker at least one is positive, so the max removes that part of the rings.
    float wedge = std::max(k * d.y - s * d.x, -k * d.y - s * d.x);
    float waves = std::min(RingSd(p, c, 0.15f, 0.065f), RingSd(p, c, 0.3f, 0.065f));
    waves = std::max(waves, wedge);
    return std::min(SpeakerSd(p), waves);
  });
}

void SoundOff(Painter& g) {
  g.Glyph([](Vec2 p) {
    float x = std::min(CapsuleSd(p, {0.62f, 0.38f}, {0.84f, 0.62f}, 0.05f), CapsuleSd(p, {0.62f, 0.62f}, {0.84f, 0.38f}, 0.05f));
    return std::min(SpeakerSd(p), x);
  });
}

void Vibro(Painter& g) {
  g.Glyph([](Vec2 p) {
    float phone = std::max(BoxSd(p, {0.5f, 0.5f}, {0.16f, 0.3f}, 0.06f), -BoxSd(p, {0.5f, 0.52f}, {0.1f, 0.2f}, 0.02f));
    phone = std::min(phone, CircleSd(p, {0.5f, 0.26f}, 0.03f));
    float waves = 1.0f;
    for (float side : {-1.0f, 1.0f}) {
      // side mirrors the zigzag about the middle: x runs between 0.74 and 0.8 on the right and
      // between 0.26 and 0.2 on the left.
      float x0 = 0.5f + side * 0.24f, x1 = 0.5f + side * 0.3f;
      waves = std::min(waves, CapsuleSd(p, {x0, 0.62f}, {x1, 0.56f}, 0.025f));
      waves = std::min(waves, CapsuleSd(p, {x1, 0.56f}, {x0, 0.5f}, 0.025f));
      waves = std::min(waves, CapsuleSd(p, {x0, 0.5f}, {x1, 0.44f}, 0.025f));
      waves = std::min(waves, CapsuleSd(p, {x1, 0.44f}, {x0, 0.38f}, 0.025f));
    }
    return std::min(phone, waves);
  });
}

// A ball on the move, speed lines trailing it: the motion that the switch calms.
void Motion(Painter& g) {
  g.Glyph([](Vec2 p) {
    float d = CircleSd(p, {0.64f, 0.5f}, 0.17f);
    // The lines end at 0.38 + 0.035 = 0.415, short of the ball's left edge at 0.47, so a gap stays
    // between them.
    d = std::min(d, CapsuleSd(p, {0.16f, 0.62f}, {0.38f, 0.62f}, 0.035f));
    d = std::min(d, CapsuleSd(p, {0.1f, 0.5f}, {0.38f, 0.5f}, 0.035f));
    return std::min(d, CapsuleSd(p, {0.16f, 0.38f}, {0.38f, 0.38f}, 0.035f));
  });
}

// A globe of meridians and parallels: the language the game speaks.
void Globe(Painter& g) {
  g.Glyph([](Vec2 p) {
    const Vec2 c{0.5f, 0.5f};
    const float r = 0.34f, line = 0.055f;
    float d = RingSd(p, c, r, line);
    // Inside the rim only: the meridian's ellipse and the parallels.
    float inner = std::fabs(EllipseSd(p, c, {r * 0.45f, r}, 0.0f)) - line * 0.5f;
    // Thin boxes grown by half a line width serve as strokes, here and for the parallels.
    inner = std::min(inner, BoxSd(p, c, {0.004f, r}, 0.0f) - line * 0.5f);
    for (float y : {-0.45f, 0.0f, 0.45f})
      inner = std::min(inner, BoxSd(p, {0.5f, 0.5f + y * r}, {r, 0.004f}, 0.0f) - line * 0.5f);
    // The boxes are as wide as the whole globe, but at 0.45 r above the middle the circle is only
    // about 0.304 to each side, not 0.34; without this cut the parallels would stick out past the
    // rim.
    inner = std::max(inner, CircleSd(p, c, r));
    return std::min(d, inner);
  });
}

void Hammer(Painter& g) {
  auto handle = [](Vec2 p) { return CapsuleSd(p, {0.3f, 0.12f}, {0.58f, 0.62f}, 0.055f); };
  auto head = [](Vec2 p) { return BoxSd(Rotate(p, {0.62f, 0.69f}, -29.0f), {0.62f, 0.69f}, {0.26f, 0.12f}, 0.05f); };
  // The union carries the shadow and the outline; the handle is filled first so that the head
  // covers its upper end.
  auto all = [&](Vec2 p) { return std::min(handle(p), head(p)); };
  g.Shadow(all);
  g.Fill([&](Vec2 p) { return all(p) - 0.035f; }, OUTLINE);
  g.Gradient(handle, Color::Rgb8(222, 160, 96), Color::Rgb8(176, 110, 56), 0.6f, 0.1f);
  g.Fill([&](Vec2 p) { return head(p) + 0.0f; }, OUTLINE);
  g.Gradient([&](Vec2 p) { return head(p) + 0.0f; }, Color::Rgb8(206, 214, 226), Color::Rgb8(118, 128, 146), 0.85f, 0.52f);
  g.Fill([](Vec2 p) { return EllipseSd(p, {0.55f, 0.77f}, {0.12f, 0.03f}, 61.0f); }, Color{1, 1, 1, 0.55f}, 0.02f);
}

struct Entry {
  const char* name;
  void (*paint)(Painter&);
  float zoom = 1.0f;
};

// Adding an icon takes a painting function above and a row here. The order is the order of
// Names(), and lookups stop at the first match, so a repeated name would never be reached.
const Entry ENTRIES[] = {
    {"coin", Coin},          {"lamp", Lamp, 0.9f}, {"bomb", Bomb},
    {"gear", Gear},          {"cart", Cart},       {"hand", Hand, 0.9f},
    {"play", Play},          {"lock", Lock},       {"close", Close},
    {"check", Check},        {"plus", Plus},       {"star", Star},
    {"video", Video},        {"skip", Skip},       {"sound", Sound},
    {"sound_off", SoundOff}, {"vibro", Vibro},     {"hammer", Hammer, 0.88f},
    {"motion", Motion},      {"globe", Globe},
};

}  // namespace

const std::vector<std::string>& SpriteArt::Names() {
  // Built from the table on the first call and kept until the program ends, so callers may hold on
  // to the reference.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : ENTRIES) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

// Compares exactly, case included.
bool SpriteArt::Has(const std::string& name) {
  for (const Entry& e : ENTRIES)
    if (name == e.name) return true;
  return false;
}

bool SpriteArt::Paint(const std::string& name, int size, std::vector<std::uint8_t>& rgba) {
  return PaintIcon(name, size, rgba, false);
}

bool SpriteArt::PaintStraightforward(const std::string& name, int size, std::vector<std::uint8_t>& rgba) {
  return PaintIcon(name, size, rgba, true);
}

// A fresh canvas is made for each call, so nothing carries over from one icon to the next. An
// unknown name returns false before rgba is touched, leaving its old contents in place.
bool SpriteArt::PaintIcon(const std::string& name, int size, std::vector<std::uint8_t>& rgba, bool everyPixel) {
  for (const Entry& e : ENTRIES)
    if (name == e.name) {
      Painter painter(size, e.zoom, everyPixel);
      e.paint(painter);
      painter.Write(rgba);
      return true;
    }
  return false;
}

}  // namespace qb
