// The UI font as a signed-distance-field atlas: each glyph is baked once at a large
// size, and the renderer draws it at any size by thresholding the distance, so labels
// stay sharp from small captions to big titles. Glyphs outside ASCII are baked on first
// use; `Version()` moves on whenever the atlas pixels change.
//
// `Layout` places a label's glyphs in a screen box (pixels, y up): lines split at '\n'
// and wrapped at spaces when wider than the box, aligned left, centre or right, and the
// block centred vertically on the capitals. A word that cannot fit the box's width
// shrinks the whole label (down to half size) rather than spilling out of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

struct stbtt_fontinfo;

namespace qb {

class FontAtlas {
 public:
  static constexpr int BAKE_SIZE = 64;        // pixel height the glyphs are baked at
  static constexpr int SDF_PADDING = 8;       // distance range around each glyph, in baked pixels
  static constexpr int ON_EDGE = 128;         // atlas value on the outline
  static constexpr float DIST_SCALE = 16.0f;  // atlas value per baked pixel of distance

  struct GlyphQuad {
    Rect rect;             // screen pixels
    float u0, v0, u1, v1;  // atlas coordinates, v0 at the rect's top
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Reads a TrueType file and bakes the printable ASCII glyphs (unless `bakeAscii` is
  // false: then they are baked as text first needs them, or by BakeGlyphs); on failure
  // a message naming the file.
  Result<void> Load(const std::string& path, bool bakeAscii = true);
  // Bakes the glyphs of the code points [from, to) now.
  void BakeGlyphs(std::uint32_t from, std::uint32_t to);
  bool Loaded() const { return _font != nullptr; }
  const std::string& Path() const { return _path; }

  int AtlasWidth() const { return ATLAS_WIDTH; }
  int AtlasHeight() const { return _atlasHeight; }
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }  // one byte per texel
  std::uint64_t Version() const { return _version; }

  // Width in pixels of one line at a pixel size (no wrapping).
  float MeasureLine(const std::string& utf8, float pixelSize);
  std::vector<GlyphQuad> Layout(const std::string& utf8, float pixelSize, const Rect& box, TextAlign align);
  // The atlas-value scale for a pixel size: alpha = (value - edge) * scale + 0.5.
  static float EdgeScale(float pixelSize) { return 255.0f / DIST_SCALE * pixelSize / BAKE_SIZE; }

 private:
  static constexpr int ATLAS_WIDTH = 1024;
  static constexpr int MAX_ATLAS_HEIGHT = 4096;
  struct Glyph {
    bool baked = false;
    bool hasBitmap = false;
    int atlasX = 0, atlasY = 0, w = 0, h = 0;  // atlas texels
    float xoff = 0, yoff = 0;                  // baked pixels, y down from the baseline
    float advance = 0;                         // baked pixels
  };
  const Glyph& GetGlyph(std::uint32_t codepoint);
  std::vector<std::uint8_t> BakeDistanceField(int glyphIndex, int& w, int& h, float& xoff, float& yoff);
  float Kern(std::uint32_t a, std::uint32_t b) const;
  float LineWidth(const std::vector<std::uint32_t>& line, float scale);
  std::vector<std::vector<std::uint32_t>> WrapLines(const std::vector<std::uint32_t>& text, float scale, float maxWidth);

  std::unique_ptr<stbtt_fontinfo> _font;
  std::vector<unsigned char> _file;
  std::string _path;
  float _bakeScale = 1.0f;
  float _ascent = 0, _descent = 0, _lineGap = 0, _capHeight = 0;  // baked pixels
  std::vector<std::uint8_t> _pixels;
  int _atlasHeight = 512;
  std::uint64_t _version = 1;
  int _shelfX = 1, _shelfY = 1, _shelfH = 0;
  std::map<std::uint32_t, Glyph> _glyphs;
};

// Decodes UTF-8; malformed bytes become U+FFFD so a bad label still draws.
std::vector<std::uint32_t> DecodeUtf8(const std::string& s);

}  // namespace qb
