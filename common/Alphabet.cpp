/*
 * Builds a language's letter tables and turns typed text into key letters. Make decodes and checks
 * a Source step by step and returns at the first failure, so an Alphabet comes out only when every
 * check has passed. After that Upper, Lower and KeyOf are plain table lookups that pass an
 * unlisted letter through unchanged, and Spell chains decoding, KeyOf and HasKey.
 */
#include "common/Alphabet.h"

#include <algorithm>
#include <set>

namespace qb {

namespace {

std::string Quoted(Letter l) { return "'" + Utf8Of(l) + "'"; }

Result<Letters> Field(const std::string& text, const char* name) {
  Result<Letters> letters = LettersFromUtf8(text);
  if (!letters) return Fail(std::string(name) + ": " + letters.Error());
  return letters;
}

}  // namespace

Alphabet::Alphabet() {
  for (char32_t c = U'A'; c <= U'Z'; ++c) {
    _letters.push_back(Letter{c});
    // The offset from A is carried over to a: C is 2 past A, so c, 2 past a, maps back to it.
    _upper[c - U'A' + U'a'] = c;
    _lower[c] = c - U'A' + U'a';
  }
  _fillers = _letters;
}

Result<Alphabet> Alphabet::Make(const Source& s) {
  Result<Letters> letters = Field(s.letters, "letters");
  if (!letters) return Fail(letters.Error());
  Result<Letters> fillers = Field(s.fillers, "fillers");
  if (!fillers) return Fail(fillers.Error());
  Result<Letters> upper = Field(s.upper, "upper");
  if (!upper) return Fail(upper.Error());
  Result<Letters> lower = Field(s.lower, "lower");
  if (!lower) return Fail(lower.Error());

  Alphabet a;
  a._code = s.code;
  a._letters = *letters;
  a._fillers = *fillers;
  // The constructor has already filled both tables with English. Left in place, its entries would
  // make the emplace calls below report a as listed twice.
  a._upper.clear();
  a._lower.clear();
  if (a._letters.empty()) return Fail("letters: expected at least one letter (the keys)");
  std::set<Letter> keys;
  for (Letter l : a._letters)
    if (!keys.insert(l).second) return Fail("letters: letter " + Quoted(l) + " is listed twice");
  if (a._fillers.empty()) return Fail("fillers: expected at least one letter to draw fillers from");
  // Only membership is checked here, so a repeated filler passes.
  for (Letter l : a._fillers)
    if (!keys.count(l)) return Fail("fillers: letter " + Quoted(l) + " has no key (it is not in \"letters\")");
  if (upper->size() != lower->size())
    return Fail("upper, lower: expected the same number of letters, paired in order (" + std::to_string(upper->size()) + " and " +
                std::to_string(lower->size()) + ")");
  for (std::size_t i = 0; i < upper->size(); ++i) {
    const Letter u = (*upper)[i], l = (*lower)[i];
    // Each emplace refuses a code already present, which keeps the pairing one to one in both
    // directions.
    if (!a._upper.emplace(l.code, u.code).second) return Fail("lower: letter " + Quoted(l) + " is listed twice");
    if (!a._lower.emplace(u.code, l.code).second) return Fail("upper: letter " + Quoted(u) + " is listed twice");
  }
  // This needs the finished case table. KeyOf raises case before anything else, so a key listed as
  // lower case could never be reached.
  for (Letter l : a._letters)
    if (a._upper.count(l.code)) return Fail("letters: letter " + Quoted(l) + " is lower case in \"lower\"; keys are upper case");
  for (const auto& [from, to] : s.fold) {
    Result<Letters> f = Field(from, "fold"), t = Field(to, "fold");
    if (!f) return Fail(f.Error());
    if (!t) return Fail(t.Error());
    if (f->size() != 1 || t->size() != 1)
      return Fail("fold: \"" + from + "\": \"" + to + "\": expected one letter onto one letter");
    // The source is stored in upper case because KeyOf looks it up after Upper. The target is
    // taken as written and must itself be a key.
    const Letter fl = a.Upper(f->front()), tl = t->front();
    if (keys.count(fl)) return Fail("fold: letter " + Quoted(fl) + " has a key of its own and is never folded");
    if (!keys.count(tl)) return Fail("fold: letter " + Quoted(fl) + " folds onto " + Quoted(tl) + ", which has no key");
    a._fold[fl.code] = tl.code;
  }
  return a;
}

Letter Alphabet::Upper(Letter l) const {
  auto it = _upper.find(l.code);
  return it == _upper.end() ? l : Letter{it->second};
}

Letter Alphabet::Lower(Letter l) const {
  auto it = _lower.find(l.code);
  return it == _lower.end() ? l : Letter{it->second};
}

// With á paired to Á and Á folded onto A, á becomes Á, then A. One fold lookup is enough, since a
// fold ends on a key and no key is folded.
Letter Alphabet::KeyOf(Letter l) const {
  const Letter u = Upper(l);
  auto it = _fold.find(u.code);
  return it == _fold.end() ? u : Letter{it->second};
}

bool Alphabet::HasKey(Letter l) const { return std::find(_letters.begin(), _letters.end(), l) != _letters.end(); }

Result<Letters> Alphabet::Spell(std::string_view utf8) const {
  Result<Letters> word = LettersFromUtf8(utf8);
  if (!word) return word;
  Letters out;
  for (Letter l : *word) {
    const Letter key = KeyOf(l);
    // The message quotes the letter as typed, not its folded form. One such letter fails the whole
    // word, while empty text gives an empty word.
    if (!HasKey(key)) return Fail("letter " + Quoted(l) + " is not in the alphabet");
    out.push_back(key);
  }
  return out;
}

}  // namespace qb
