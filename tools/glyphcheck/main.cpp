// glyphcheck: every character a player can be shown must be in the game's font. Run at
// build time over content/languages/ (each language's strings.json and, where there is
// one, its alphabet.json): a character the font has no glyph for fails the build with
// the file, the key (the JSON path of the string) and the character, rather than
// showing up as a question mark on a key or a label.
//
//   glyphcheck --font FONT.ttf [--stamp FILE] DIR|FILE...
//
// A DIR is a languages folder: each of its folders' strings.json and alphabet.json is
// checked. Exit 0 when every glyph is there (and the stamp file is written), 1 when one
// is missing, 2 for a bad command line or a file that cannot be read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_truetype.h>
#include <nlohmann/json.hpp>

#include "common/Letter.h"

namespace {

namespace fs = std::filesystem;
using qb::Letter;
using qb::Letters;
using qb::LettersFromUtf8;
using qb::Result;
using qb::Utf8Of;

bool ReadBytes(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

class Checker {
 public:
  explicit Checker(const stbtt_fontinfo& font, std::string fontPath) : _font(font), _fontPath(std::move(fontPath)) {}

  // Every string of the file, object keys included (a folding table's letters are keys).
  void CheckValue(const std::string& file, const std::string& path, const nlohmann::json& v) {
    if (v.is_string()) {
      CheckText(file, path, v.get<std::string>());
    } else if (v.is_object()) {
      for (const auto& [key, item] : v.items()) {
        const std::string at = path.empty() ? key : path + "." + key;
        CheckText(file, at + " (the key itself)", key);
        CheckValue(file, at, item);
      }
    } else if (v.is_array()) {
      for (std::size_t i = 0; i < v.size(); ++i) CheckValue(file, path + "[" + std::to_string(i) + "]", v[i]);
    }
  }
  int Missing() const { return _missing; }

 private:
  void CheckText(const std::string& file, const std::string& path, const std::string& text) {
    // The JSON parser has already found the text to be valid UTF-8.
    const Result<Letters> letters = LettersFromUtf8(text);
    if (!letters) return;
    for (const Letter letter : *letters) {
      const char32_t cp = letter.code;
      if (cp < 0x20 || cp == 0x7F) continue;  // line breaks and the like are never drawn
      if (stbtt_FindGlyphIndex(&_font, static_cast<int>(cp)) != 0) continue;
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      std::fprintf(stderr, "%s: '%s': the font %s has no glyph for '%s' (%s)\n", file.c_str(), path.c_str(), _fontPath.c_str(),
                   Utf8Of(letter).c_str(), code);
      ++_missing;
    }
  }

  const stbtt_fontinfo& _font;
  std::string _fontPath;
  int _missing = 0;
};

int Usage() {
  std::fprintf(stderr, "usage: glyphcheck --font FONT.ttf [--stamp FILE] DIR|FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fontPath, stamp;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--font" || a == "--stamp") && i + 1 < argc) {
      (a == "--font" ? fontPath : stamp) = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else {
      inputs.push_back(a);
    }
  }
  if (fontPath.empty() || inputs.empty()) return Usage();

  std::vector<unsigned char> fontFile;
  stbtt_fontinfo font;
  if (!ReadBytes(fontPath, fontFile) ||
      stbtt_InitFont(&font, fontFile.data(), stbtt_GetFontOffsetForIndex(fontFile.data(), 0)) == 0) {
    std::fprintf(stderr, "glyphcheck: %s: cannot be read as a TrueType font\n", fontPath.c_str());
    return 2;
  }

  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    std::error_code ec;
    if (!fs::is_directory(input, ec)) {
      files.push_back(input);
      continue;
    }
    std::vector<fs::path> languages;
    for (const fs::directory_entry& e : fs::directory_iterator(input, ec))
      if (e.is_directory()) languages.push_back(e.path());
    std::sort(languages.begin(), languages.end());
    for (const fs::path& language : languages)
      for (const char* name : {"strings.json", "alphabet.json"})
        if (fs::exists(language / name)) files.push_back((language / name).string());
  }

  Checker checker(font, fontPath);
  for (const std::string& file : files) {
    std::vector<unsigned char> bytes;
    if (!ReadBytes(file, bytes)) {
      std::fprintf(stderr, "glyphcheck: %s: cannot be read\n", file.c_str());
      return 2;
    }
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& e) {
      std::fprintf(stderr, "glyphcheck: %s: not valid JSON (%s)\n", file.c_str(), e.what());
      return 2;
    }
    checker.CheckValue(file, "", j);
  }
  if (checker.Missing() > 0) return 1;
  if (!stamp.empty()) std::ofstream(stamp) << files.size() << " files checked\n";
  return 0;
}
