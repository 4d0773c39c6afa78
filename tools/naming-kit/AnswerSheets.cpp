/*
 * Turns a viewer's answer files into one checked id-to-word map. ReadViewer picks the files and
 * passes each text through ReadSheet, which adds to a single shared ViewerAnswers, so an id
 * repeated in a later sheet is caught as well. Once the last file is in, CheckComplete compares
 * that map with the key. The first failure ends the read with a message, and the partly filled
 * answers are dropped.
 */
#include "tools/naming-kit/AnswerSheets.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/Letter.h"

namespace qb::naming {

namespace {

// Returns false, leaving out untouched, when the file cannot be opened. An empty file succeeds
// with empty text, so its ids turn up later as missing answers.
bool ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Viewers answer in their own language, so a word is read as UTF-8: ASCII letters and
// the Latin letters with accents or tildes (U+00C0 to U+024F, less the two signs of
// Latin-1), with hyphens and apostrophes inside. Anything else, or a broken UTF-8
// sequence, is not a word.
bool IsLatinLetter(char32_t c) {
  if (c < 0x80) return std::isalpha(static_cast<int>(c)) != 0;
  return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

bool IsWord(const std::string& w) {
  if (w == "?") return true;
  const Result<Letters> letters = LettersFromUtf8(w);
  if (!letters) return false;
  // At least one letter is required, so "--" is refused although each of its characters is
  // allowed.
  bool letter = false;
  for (const Letter l : *letters) {
    if (IsLatinLetter(l.code)) {
      letter = true;
    } else if (l.code != '-' && l.code != '\'') {
      return false;
    }
  }
  return letter;
}

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for a negative char, which a byte above 0x7F can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Lower case for ASCII and for Latin-1's capitals (two-byte sequences C3 80 to C3 9E,
// less the multiplication sign), which is every capital a Spanish or French answer uses.
std::string Lower(std::string s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (u == 0xC3 && i + 1 < s.size()) {
      const auto next = static_cast<unsigned char>(s[i + 1]);
      // In this range a capital and its small letter lie 0x20 apart: C3 89 (É) becomes C3 A9 (é).
      if (next >= 0x80 && next <= 0x9E && next != 0x97) s[i + 1] = static_cast<char>(next + 0x20);
      // Steps over the second byte, which belongs to the letter just handled.
      ++i;
    } else if (u < 0x80) {
      s[i] = static_cast<char>(std::tolower(u));
    }
  }
  return s;
}

}  // namespace

Result<void> ReadSheet(const std::string& text, const std::string& fileName, const NamingKey& key, ViewerAnswers& into) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string at = fileName + ":" + std::to_string(number) + ": ";
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string t; words >> t;) tokens.push_back(t);
    if (tokens.empty() || tokens[0][0] == '#') continue;
    // Ids are matched in upper case, so a viewer may type them in either case; messages about an
    // unknown id still quote what was typed.
    const std::string id = Upper(tokens[0]);
    if (tokens.size() == 1) return Fail(at + "expected an id and then one word or ?, found only '" + tokens[0] + "'");
    if (!key.Find(id)) return Fail(at + "unknown id '" + tokens[0] + "': it is not one of this kit's pictures");
    if (tokens.size() > 2) return Fail(at + "more than one word for " + id + ": write one word (the name you would type) or ?");
    if (!IsWord(tokens[1]))
      return Fail(at + "'" + tokens[1] + "' for " + id + " is not a word: write letters only, or ? when you cannot tell");
    if (auto seen = into.where.find(id); seen != into.where.end())
      return Fail(at + id + " is answered twice (first at " + seen->second + ")");
    // Stored only after every check on the line has passed, and always in both maps, so the
    // duplicate check can rely on where.
    into.words[id] = Lower(tokens[1]);
    into.where[id] = fileName + ":" + std::to_string(number);
  }
  return {};
}

Result<void> CheckComplete(const ViewerAnswers& answers, const NamingKey& key, const std::string& lookedIn) {
  std::vector<std::string> missing;
  // A "?" counts as an answer here; only an id with no line at all is missing.
  for (const KeyEntry& e : key.entries)
    if (!answers.words.count(e.id)) missing.push_back(e.id);
  if (missing.empty()) return {};
  std::string list;
  // Names at most 12 ids: with 15 missing, it lists 12 and adds "and 3 more".
  for (std::size_t i = 0; i < missing.size() && i < 12; ++i) list += (i ? ", " : "") + missing[i];
  if (missing.size() > 12) list += " and " + std::to_string(missing.size() - 12) + " more";
  return Fail(lookedIn + ": " + std::to_string(missing.size()) + " id(s) of the kit have no answer: " + list +
              " (write ? for a picture you cannot name)");
}

Result<ViewerAnswers> ReadViewer(const std::string& path, const NamingKey& key) {
  namespace fs = std::filesystem;
  ViewerAnswers answers;
  std::error_code ec;
  const fs::path p(path);
  // A path ending in a slash has an empty filename, so "sheets/v1/" takes its name from the parent
  // path, giving "v1".
  answers.name = p.filename().empty() ? p.parent_path().filename().string() : p.filename().string();
  std::vector<fs::path> files;
  if (fs::is_directory(p, ec)) {
    for (Stage s : STAGES) {
      const fs::path f = p / AnswerFile(s);
      if (!fs::is_regular_file(f, ec)) return Fail(path + ": no " + AnswerFile(s) + " in this viewer's folder");
      files.push_back(f);
    }
  } else {
    if (!fs::is_regular_file(p, ec)) return Fail(path + ": no such answer sheet or folder");
    // A single file drops its extension from the name: "v1.txt" becomes "v1".
    answers.name = p.stem().string();
    files.push_back(p);
  }
  for (const fs::path& f : files) {
    std::string text;
    if (!ReadText(f.string(), text)) return Fail("cannot read " + f.string());
    if (Result<void> read = ReadSheet(text, f.string(), key, answers); !read) return Fail(read.Error());
  }
  if (Result<void> complete = CheckComplete(answers, key, path); !complete) return Fail(complete.Error());
  return answers;
}

}  // namespace qb::naming
