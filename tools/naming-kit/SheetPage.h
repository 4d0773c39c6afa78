// The printed pages of a naming kit's round: twelve pictures a page, four across and
// three down, each with its id under it in large type, so a viewer can fill the answer
// sheet from the page alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "tools/level-report/Silhouettes.h"

namespace qb::naming {

class SheetPage {
 public:
  static constexpr int COLUMNS = 4, ROWS = 3;
  static constexpr int PER_PAGE = COLUMNS * ROWS;

  // Reads the TrueType font the ids and the title are printed in.
  static Result<std::unique_ptr<SheetPage>> Create(const std::string& fontPath);
  ~SheetPage();

  // A page of up to PER_PAGE square pictures of one size, each above its id, under a title.
  Picture Compose(const std::string& title, const std::vector<Picture>& pictures, const std::vector<std::string>& ids);

 private:
  SheetPage() = default;
  // Text in a colour, its baseline at y, centred on x (or starting at x).
  void Print(Picture& page, const std::string& text, float pixelHeight, int x, int y, bool centred, const unsigned char rgb[3]);
  std::vector<unsigned char> _fontFile;
  struct Font;
  std::unique_ptr<Font> _font;
};

// Writes RGB PNG with no text chunks (so nothing about the picture but its pixels).
Result<void> WritePng(const std::string& path, const Picture& picture);
Result<Picture> ReadPng(const std::string& path);

}  // namespace qb::naming
