/*
 * Draws a sheet of pictures with an id under each, and moves pictures between memory and PNG
 * files. Create loads the font; Compose then fills a page with paper colour, prints the title and
 * sets each picture and its id in a grid, with Print blending the text straight into the page's
 * pixels. Pixels are four bytes each, row by row from the top, in everything that handles a
 * Picture. WritePng and ReadPng need no font and can be used without a SheetPage.
 */
#include "tools/naming-kit/SheetPage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>

namespace qb::naming {

namespace {

constexpr int MARGIN = 20;
constexpr int TITLE_HEIGHT = 64;
constexpr int LABEL_HEIGHT = 76;
constexpr float ID_PIXELS = 54.0f;
constexpr float TITLE_PIXELS = 30.0f;
constexpr unsigned char PAPER[3] = {250, 250, 247};
constexpr unsigned char INK[3] = {24, 26, 38};
constexpr unsigned char GREY[3] = {96, 100, 112};

}  // namespace

struct SheetPage::Font {
  stbtt_fontinfo info{};
};

// Defined after Font, because deleting the font needs its complete type.
SheetPage::~SheetPage() = default;

Result<std::unique_ptr<SheetPage>> SheetPage::Create(const std::string& fontPath) {
  std::ifstream in(fontPath, std::ios::binary);
  if (!in) return Fail("cannot read the font " + fontPath);
  std::unique_ptr<SheetPage> page(new SheetPage());
  page->_fontFile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  page->_font = std::make_unique<Font>();
  // stb_truetype keeps this pointer and does not copy the bytes, so _fontFile must not be changed
  // or freed while the font is in use.
  const unsigned char* data = page->_fontFile.data();
  // The empty test comes first because stb_truetype is given no length and would read past an
  // empty buffer. Index 0 takes the first font in the file.
  if (page->_fontFile.empty() || !stbtt_InitFont(&page->_font->info, data, stbtt_GetFontOffsetForIndex(data, 0)))
    return Fail(fontPath + ": not a TrueType font");
  return page;
}

// Draws one line with its baseline at y; x is the left end, or the middle when centred. Each byte
// is taken as a code point, so text beyond plain ASCII in UTF-8 would come out as several wrong
// glyphs.
void SheetPage::Print(Picture& page, const std::string& text, float pixelHeight, int x, int y, bool centred,
                      const unsigned char rgb[3]) {
  const stbtt_fontinfo& f = _font->info;
  const float scale = stbtt_ScaleForPixelHeight(&f, pixelHeight);
  // The width first, to centre the line.
  float width = 0.0f;
  // Must add up the same advances and kerning as the drawing loop below, or centred text drifts to
  // one side.
  for (std::size_t i = 0; i < text.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&f, static_cast<unsigned char>(text[i]), &advance, &bearing);
    width += static_cast<float>(advance) * scale;
    if (i + 1 < text.size())
      width += static_cast<float>(stbtt_GetCodepointKernAdvance(&f, static_cast<unsigned char>(text[i]),
                                                                static_cast<unsigned char>(text[i + 1]))) *
               scale;
  }
  float pen = centred ? static_cast<float>(x) - width * 0.5f : static_cast<float>(x);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    int w = 0, h = 0, ox = 0, oy = 0;
    // A space gives a bitmap of no size: the loops below do nothing and the pen still moves on.
    unsigned char* glyph = stbtt_GetCodepointBitmap(&f, scale, scale, c, &w, &h, &ox, &oy);
    // ox and oy lead from the pen on the baseline to the bitmap's top left corner, oy being
    // negative for what rises above the line. Only the drawing position is rounded; pen stays a
    // fraction, so rounding errors do not add up along the line.
    const int left = static_cast<int>(std::lround(pen)) + ox, top = y + oy;
    for (int gy = 0; gy < h; ++gy)
      for (int gx = 0; gx < w; ++gx) {
        const int px = left + gx, py = top + gy;
        // Text that runs over the edge is cut off here instead of being written outside the
        // buffer.
        if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
        const int a = glyph[gy * w + gx];
        unsigned char* d =
            page.rgba.data() +
            (static_cast<std::size_t>(py) * static_cast<std::size_t>(page.width) + static_cast<std::size_t>(px)) * 4;
        // Mixes by the glyph's coverage, 0 to 255: ink 24 on paper 250 at 128 gives (24 * 128 +
        // 250 * 127) / 255 = 136. Alpha is left alone.
        for (int k = 0; k < 3; ++k) d[k] = static_cast<unsigned char>((rgb[k] * a + d[k] * (255 - a)) / 255);
      }
    stbtt_FreeBitmap(glyph, nullptr);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&f, c, &advance, &bearing);
    pen += static_cast<float>(advance) * scale;
    if (i + 1 < text.size())
      pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&f, c, static_cast<unsigned char>(text[i + 1]))) * scale;
  }
}

// The first picture's width sets the side of every cell. Larger pictures are cut at the right and
// bottom, smaller ones leave paper showing, and those past PER_PAGE are left out.
Picture SheetPage::Compose(const std::string& title, const std::vector<Picture>& pictures, const std::vector<std::string>& ids) {
  const int side = pictures.empty() ? 320 : pictures.front().width;
  Picture page;
  page.width = COLUMNS * side + (COLUMNS + 1) * MARGIN;
  // The title band stands in for a top margin, so there is one margin per row, below it, against
  // COLUMNS + 1 across.
  page.height = TITLE_HEIGHT + ROWS * (side + LABEL_HEIGHT) + ROWS * MARGIN;
  page.rgba.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4);
  for (std::size_t i = 0; i < page.rgba.size(); i += 4) {
    std::copy(PAPER, PAPER + 3, page.rgba.data() + i);
    // Opaque from the start, since later steps write colour only.
    page.rgba[i + 3] = 255;
  }
  Print(page, title, TITLE_PIXELS, MARGIN, TITLE_HEIGHT - 20, false, GREY);
  for (std::size_t n = 0; n < pictures.size() && n < static_cast<std::size_t>(PER_PAGE); ++n) {
    const Picture& p = pictures[n];
    const int col = static_cast<int>(n) % COLUMNS, row = static_cast<int>(n) / COLUMNS;
    // With a side of 320, the second column starts at 20 + 340 = 360 and the second row at 64 +
    // 416 = 480.
    const int x0 = MARGIN + col * (side + MARGIN), y0 = TITLE_HEIGHT + row * (side + LABEL_HEIGHT + MARGIN);
    for (int y = 0; y < std::min(side, p.height); ++y)
      for (int x = 0; x < std::min(side, p.width); ++x) {
        const unsigned char* s =
            p.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
        unsigned char* d =
            page.rgba.data() +
            (static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(page.width) + static_cast<std::size_t>(x0 + x)) * 4;
        std::copy(s, s + 3, d);
      }
    // Centred under its picture, the baseline 16 pixels above the bottom of the label strip.
    if (n < ids.size()) Print(page, ids[n], ID_PIXELS, x0 + side / 2, y0 + side + LABEL_HEIGHT - 16, true, INK);
  }
  return page;
}

// Drops alpha, so the file has three bytes a pixel; rgba must hold width * height * 4 bytes.
Result<void> WritePng(const std::string& path, const Picture& picture) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
  for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3)
    std::copy(picture.rgba.data() + i, picture.rgba.data() + i + 3, rgb.data() + j);
  if (!stbi_write_png(path.c_str(), picture.width, picture.height, 3, rgb.data(), picture.width * 3))
    return Fail("cannot write " + path);
  return {};
}

Result<Picture> ReadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // Asking for four channels makes files without alpha, such as those WritePng makes, come back
  // opaque in the Picture layout; channels only tells what the file held.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return Fail("cannot read the picture " + path);
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // The pixels were copied above, and stb_image's own buffer has to be released by its own call.
  stbi_image_free(data);
  return p;
}

}  // namespace qb::naming
