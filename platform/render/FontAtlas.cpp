/*
 * Turns a font file into an atlas of glyph distance fields and places text from it. Text is
 * decoded to code points, measured and wrapped, and each code point goes through GetGlyph, which
 * bakes and packs it the first time and returns the remembered entry afterwards. Measuring can
 * therefore grow the atlas. Load resets the glyphs, pixels and packing position together, since
 * glyph entries hold atlas positions; without a loaded font Layout returns no quads.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

#include "platform/core/ReadFile.h"

namespace qb {

std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  std::size_t i = 0, n = s.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of continuation bytes, or -1 for a byte that cannot
    // start a character. E2 82 AC has a lead with top nibble 14, so extra is 2; its low four bits
    // give 2, and two groups of six bits extend that to 0x20AC.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is caught here, before the loop below reads its
    // continuation bytes.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// These are defined here because the header only declares stbtt_fontinfo, and unique_ptr needs the
// full type to delete it.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

Result<void> FontAtlas::Load(const std::string& path, bool bakeAscii) {
  auto read = ReadWholeFile(path);
  if (!read) return Fail("cannot read the font file '" + path + "'");
  std::vector<unsigned char> bytes = std::move(*read);
  auto font = std::make_unique<stbtt_fontinfo>();
  int offset = bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
  // Parsing goes into local objects first, so a failed load returns before any member changes and
  // an earlier font stays in place.
  if (offset < 0 || !stbtt_InitFont(font.get(), bytes.data(), offset))
    return Fail("the font file '" + path + "' is not a TrueType font");
  _file = std::move(bytes);
  // stbtt keeps a pointer into the file bytes: point it at the moved buffer.
  stbtt_InitFont(font.get(), _file.data(), offset);
  _font = std::move(font);
  _path = path;
  _bakeScale = stbtt_ScaleForPixelHeight(_font.get(), static_cast<float>(BAKE_SIZE));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(_font.get(), &ascent, &descent, &gap);
  _ascent = ascent * _bakeScale;
  _descent = descent * _bakeScale;
  _lineGap = gap * _bakeScale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  _capHeight = stbtt_GetCodepointBox(_font.get(), 'H', &x0, &y0, &x1, &y1) ? y1 * _bakeScale : _ascent * 0.7f;

  _glyphs.clear();
  _atlasHeight = 512;
  _pixels.assign(static_cast<std::size_t>(ATLAS_WIDTH) * static_cast<std::size_t>(_atlasHeight), 0);
  // Packing starts one texel in, and later steps leave one texel between glyphs, so neighbouring
  // bitmaps never touch.
  _shelfX = _shelfY = 1;
  _shelfH = 0;
  if (bakeAscii) BakeGlyphs(32, 127);
  ++_version;
  return {};
}

namespace {

constexpr int SUPERSAMPLE = 4;
constexpr float FAR = 1e20f;

// Squared distance transform of one row or column (Felzenszwalb and Huttenlocher).
void Transform1D(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
  v.resize(static_cast<std::size_t>(n));
  z.resize(static_cast<std::size_t>(n) + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -FAR;
  z[1] = FAR;
  // Each sample p stands for a parabola f[p] + (q - p)^2, and their lower envelope is the answer.
  // v keeps the parabolas on the envelope from left to right, z the borders where each takes over.
  // For f = {0, 9, 0}, sample 1 enters at border 5; sample 2 crosses it at -3 and removes it, then
  // meets sample 0 at 1, so d becomes {0, 1, 0}.
  for (int q = 1; q < n; ++q) {
    float s = 0.0f;
    for (;;) {
      int p = v[static_cast<std::size_t>(k)];
      s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) / static_cast<float>(2 * q - 2 * p);
      if (s > z[static_cast<std::size_t>(k)] || k == 0) break;
      --k;
    }
    if (s <= z[static_cast<std::size_t>(k)]) s = z[static_cast<std::size_t>(k)];
    ++k;
    v[static_cast<std::size_t>(k)] = q;
    z[static_cast<std::size_t>(k)] = s;
    z[static_cast<std::size_t>(k) + 1] = FAR;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q)) ++k;
    int p = v[static_cast<std::size_t>(k)];
    d[q] = static_cast<float>((q - p) * (q - p)) + f[p];
  }
}

// Distance in pixels from every pixel to the nearest pixel where `grid` is 0.
std::vector<float> DistanceTo(const std::vector<float>& grid, int w, int h) {
  std::vector<float> d(grid), column(static_cast<std::size_t>(h)), out(static_cast<std::size_t>(std::max(w, h)));
  std::vector<int> v;
  std::vector<float> z;
  // Squared distance splits into a vertical and a horizontal part, so the columns go first and the
  // rows then add to their result. The square root has to wait until both are done.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) column[static_cast<std::size_t>(y)] = d[static_cast<std::size_t>(y * w + x)];
    Transform1D(column.data(), out.data(), h, v, z);
    for (int y = 0; y < h; ++y) d[static_cast<std::size_t>(y * w + x)] = out[static_cast<std::size_t>(y)];
  }
  std::vector<float> row(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    std::copy(d.begin() + y * w, d.begin() + (y + 1) * w, row.begin());
    Transform1D(row.data(), out.data(), w, v, z);
    std::copy(out.begin(), out.begin() + w, d.begin() + y * w);
  }
  for (float& x : d) x = std::sqrt(x);
  return d;
}

}  // namespace

// The distance field comes from a filled, supersampled bitmap rather than from the
// outline, because fonts made from variable masters keep overlapping contours whose
// inner edges would otherwise show as lines inside the letters.
std::vector<std::uint8_t> FontAtlas::BakeDistanceField(int glyphIndex, int& outW, int& outH, float& outX, float& outY) {
  const float scale = _bakeScale * SUPERSAMPLE;
  int gw = 0, gh = 0, gx = 0, gy = 0;
  unsigned char* cover = stbtt_GetGlyphBitmap(_font.get(), scale, scale, glyphIndex, &gw, &gh, &gx, &gy);
  if (!cover || gw <= 0 || gh <= 0) {
    if (cover) stbtt_FreeBitmap(cover, nullptr);
    return {};
  }
  const int pad = SDF_PADDING * SUPERSAMPLE;
  // The padded size is rounded up to a multiple of SUPERSAMPLE so it divides into whole baked
  // pixels: gw = 101 gives 101 + 64 = 165, rounded to 168, and outW = 42.
  int w = (gw + 2 * pad + SUPERSAMPLE - 1) / SUPERSAMPLE * SUPERSAMPLE;
  int h = (gh + 2 * pad + SUPERSAMPLE - 1) / SUPERSAMPLE * SUPERSAMPLE;
  std::vector<float> inside(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), FAR), outside(inside);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx = x - pad, sy = y - pad;
      bool in = sx >= 0 && sy >= 0 && sx < gw && sy < gh && cover[sy * gw + sx] >= 128;
      (in ? inside : outside)[static_cast<std::size_t>(y * w + x)] = 0.0f;
    }
  stbtt_FreeBitmap(cover, nullptr);
  std::vector<float> toInside = DistanceTo(inside, w, h), toOutside = DistanceTo(outside, w, h);

  outW = w / SUPERSAMPLE;
  outH = h / SUPERSAMPLE;
  outX = static_cast<float>(gx - pad) / SUPERSAMPLE;
  outY = static_cast<float>(gy - pad) / SUPERSAMPLE;
  std::vector<std::uint8_t> sdf(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH));
  for (int y = 0; y < outH; ++y)
    for (int x = 0; x < outW; ++x) {
      // The centre of a baked pixel falls between the middle four fine pixels.
      float sum = 0.0f;
      for (int dy = SUPERSAMPLE / 2 - 1; dy <= SUPERSAMPLE / 2; ++dy)
        for (int dx = SUPERSAMPLE / 2 - 1; dx <= SUPERSAMPLE / 2; ++dx) {
          auto i = static_cast<std::size_t>((y * SUPERSAMPLE + dy) * w + x * SUPERSAMPLE + dx);
          // Positive inside, measured to the boundary between the two kinds of pixel.
          sum += toOutside[i] > 0.0f ? toOutside[i] - 0.5f : -(toInside[i] - 0.5f);
        }
      // Dividing by 4 averages the samples, and dividing by SUPERSAMPLE returns to baked pixels.
      // Four samples of 4 give a distance of 1 and a value of 144; 8 baked pixels outside reaches
      // 0, which matches SDF_PADDING.
      float distance = sum / 4.0f / SUPERSAMPLE;
      float value = static_cast<float>(ON_EDGE) + distance * DIST_SCALE;
      sdf[static_cast<std::size_t>(y * outW + x)] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
    }
  return sdf;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(std::uint32_t cp) {
  auto it = _glyphs.find(cp);
  if (it != _glyphs.end()) return it->second;
  // The entry is stored before baking, so blank glyphs are remembered too. A std::map keeps
  // references valid while other entries are inserted, which the recursive call below relies on.
  Glyph& g = _glyphs[cp];
  g.baked = true;
  if (!_font) return g;
  int index = stbtt_FindGlyphIndex(_font.get(), static_cast<int>(cp));
  // Without the exception for '?', a font that lacks it would recurse endlessly; glyph 0 is used
  // for it instead.
  if (index == 0 && cp != 0xFFFD && cp != '?') {
    g = GetGlyph('?');  // a missing glyph draws as a question mark, never as nothing
    return g;
  }
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(_font.get(), index, &adv, &lsb);
  g.advance = adv * _bakeScale;
  int w = 0, h = 0;
  float xoff = 0, yoff = 0;
  std::vector<std::uint8_t> sdf = BakeDistanceField(index, w, h, xoff, yoff);
  if (sdf.empty()) return g;  // a blank glyph such as the space
  // A glyph that would cross the right edge opens a new shelf past the tallest glyph of the
  // current one: at _shelfX = 1000 a width of 30 needs 1031 of 1024 texels.
  if (_shelfX + w + 1 > ATLAS_WIDTH) {
    _shelfX = 1;
    _shelfY += _shelfH + 1;
    _shelfH = 0;
  }
  // The width is fixed, so growing only appends rows and placed glyphs keep their texel positions.
  // Normalised v coordinates do change, which Layout corrects.
  while (_shelfY + h + 1 > _atlasHeight && _atlasHeight < MAX_ATLAS_HEIGHT) {
    _atlasHeight *= 2;
    _pixels.resize(static_cast<std::size_t>(ATLAS_WIDTH) * static_cast<std::size_t>(_atlasHeight), 0);
  }
  if (_shelfY + h + 1 <= _atlasHeight && w + 2 <= ATLAS_WIDTH) {
    for (int y = 0; y < h; ++y)
      std::copy(sdf.begin() + y * w, sdf.begin() + (y + 1) * w,
                _pixels.begin() + static_cast<std::ptrdiff_t>((_shelfY + y) * ATLAS_WIDTH + _shelfX));
    g.hasBitmap = true;
    g.atlasX = _shelfX;
    g.atlasY = _shelfY;
    g.w = w;
    g.h = h;
    g.xoff = xoff;
    g.yoff = yoff;
    _shelfX += w + 1;
    _shelfH = std::max(_shelfH, h);
    ++_version;
  }
  return g;
}

float FontAtlas::Kern(std::uint32_t a, std::uint32_t b) const {
  if (!_font) return 0.0f;
  return stbtt_GetCodepointKernAdvance(_font.get(), static_cast<int>(a), static_cast<int>(b)) * _bakeScale;
}

float FontAtlas::LineWidth(const std::vector<std::uint32_t>& line, float scale) {
  float w = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    w += GetGlyph(line[i]).advance;
    if (i + 1 < line.size()) w += Kern(line[i], line[i + 1]);
  }
  return w * scale;
}

float FontAtlas::MeasureLine(const std::string& utf8, float pixelSize) {
  return LineWidth(DecodeUtf8(utf8), pixelSize / BAKE_SIZE);
}

std::vector<std::vector<std::uint32_t>> FontAtlas::WrapLines(const std::vector<std::uint32_t>& text, float scale,
                                                             float maxWidth) {
  std::vector<std::vector<std::uint32_t>> lines;
  std::vector<std::uint32_t> paragraph;
  auto flushParagraph = [&] {
    // Greedy wrapping at spaces: take words while the line still fits.
    std::vector<std::uint32_t> line, word;
    auto addWord = [&] {
      if (word.empty()) return;
      std::vector<std::uint32_t> candidate = line;
      if (!candidate.empty()) candidate.push_back(' ');
      candidate.insert(candidate.end(), word.begin(), word.end());
      // A word too wide for the limit is still accepted on an empty line, so no word is lost.
      // Spaces in a row collapse, because an empty word is ignored.
      if (!line.empty() && LineWidth(candidate, scale) > maxWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      word.clear();
    };
    for (std::uint32_t cp : paragraph) {
      if (cp == ' ') {
        addWord();
      } else {
        word.push_back(cp);
      }
    }
    addWord();
    // An empty paragraph still adds a line, so two newlines in a row leave a blank line and empty
    // text yields one line.
    lines.push_back(line);
    paragraph.clear();
  };
  for (std::uint32_t cp : text) {
    if (cp == '\n') {
      flushParagraph();
    } else if (cp != '\r') {
      paragraph.push_back(cp);
    }
  }
  flushParagraph();
  return lines;
}

std::vector<FontAtlas::GlyphQuad> FontAtlas::Layout(const std::string& utf8, float pixelSize, const Rect& box, TextAlign align) {
  std::vector<GlyphQuad> out;
  if (!_font || pixelSize <= 0.0f) return out;
  std::vector<std::uint32_t> text = DecodeUtf8(utf8);

  // Shrink when one word alone is wider than the box: a clipped or spilling label reads
  // worse than a smaller one.
  float scale = pixelSize / BAKE_SIZE;
  if (box.width > 0.0f) {
    float widestWord = 0.0f;
    std::vector<std::uint32_t> word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == ' ' || text[i] == '\n') {
        widestWord = std::max(widestWord, LineWidth(word, scale));
        word.clear();
      } else {
        word.push_back(text[i]);
      }
    }
    // A widest word of 125 in a box of 100 scales by 0.8; one of 400 stops at 0.5 and still sticks
    // out.
    if (widestWord > box.width) scale *= std::max(0.5f, box.width / widestWord);
  }

  auto lines = WrapLines(text, scale, box.width > 0.0f ? box.width : 1e9f);
  float lineHeight = (_ascent - _descent + _lineGap) * scale;
  float capHeight = _capHeight * scale;
  float centreY = box.y + box.height * 0.5f;
  // The first baseline is raised by half the span of the lines and lowered by half a capital. With
  // centre 100, three lines of 20 and capitals of 14 it is 113, the last is 73, and the capitals
  // span 73 to 127.
  float baseline = centreY + (static_cast<float>(lines.size()) - 1.0f) * lineHeight * 0.5f - capHeight * 0.5f;
  float texel = 1.0f / ATLAS_WIDTH, texelV = 1.0f / static_cast<float>(_atlasHeight);

  for (const auto& line : lines) {
    float width = LineWidth(line, scale);
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.width - width
                                          : box.x + (box.width - width) * 0.5f;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = GetGlyph(line[i]);
      if (g.hasBitmap) {
        GlyphQuad q;
        // yoff counts down from the baseline to the glyph's top, so the rect's bottom lies yoff +
        // h below the baseline: baseline 100, yoff -40, h 48 and scale 0.5 give 96.
        q.rect = {x + g.xoff * scale, baseline - (g.yoff + static_cast<float>(g.h)) * scale, static_cast<float>(g.w) * scale,
                  static_cast<float>(g.h) * scale};
        q.u0 = static_cast<float>(g.atlasX) * texel;
        q.u1 = static_cast<float>(g.atlasX + g.w) * texel;
        q.v0 = static_cast<float>(g.atlasY) * texelV;
        q.v1 = static_cast<float>(g.atlasY + g.h) * texelV;
        out.push_back(q);
      }
      x += g.advance * scale;
      if (i + 1 < line.size()) x += Kern(line[i], line[i + 1]) * scale;
    }
    baseline -= lineHeight;
  }
  // Baking a new glyph may have grown the atlas: texture coordinates use the final height.
  float finalV = 1.0f / static_cast<float>(_atlasHeight);
  // Dividing by the old texelV recovers the texel row: a v of 0.5 at height 512 is row 256, or
  // 0.25 at height 1024.
  if (finalV != texelV)
    for (GlyphQuad& q : out) {
      q.v0 = q.v0 / texelV * finalV;
      q.v1 = q.v1 / texelV * finalV;
    }
  return out;
}

void FontAtlas::BakeGlyphs(std::uint32_t from, std::uint32_t to) {
  // Code points baked before are only looked up, so overlapping ranges take no extra atlas space.
  for (std::uint32_t cp = from; cp < to; ++cp) GetGlyph(cp);
  ++_version;
}

}  // namespace qb
