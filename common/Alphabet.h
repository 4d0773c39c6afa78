// A language's letters: the keys that exist, the letters fillers are drawn from, its own
// upper and lower case, and the accented letters that fold onto a key (Spanish types Á
// on the A key; Ñ has a key of its own and is never folded). Made from
// content/languages/<code>/alphabet.json; a record made without content is English.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "common/Letter.h"
#include "platform/core/Result.h"

namespace qb {

class Alphabet {
 public:
  // What alphabet.json holds, as UTF-8 strings: `upper` and `lower` pair letter by letter.
  struct Source {
    std::string code;
    std::string letters, fillers, upper, lower;
    std::map<std::string, std::string> fold;
  };

  // English: the keys and fillers A to Z, their own case, nothing folded.
  Alphabet();
  // Checks the source whole: every string UTF-8, letters unique, fillers among the
  // letters, the case table pairing one letter with one, a fold never of a letter that
  // has a key and always onto one. The message names the field and the letter.
  static Result<Alphabet> Make(const Source& source);

  const std::string& Code() const { return _code; }
  const Letters& Keys() const { return _letters; }
  const Letters& Fillers() const { return _fillers; }
  Letter Upper(Letter l) const;
  Letter Lower(Letter l) const;
  // The key a letter is typed on: its upper case, folded; itself when it has no key.
  Letter KeyOf(Letter l) const;
  bool HasKey(Letter l) const;
  // A word as the keys spell it, or why it cannot be: "letter 'Ç' is not in the alphabet".
  Result<Letters> Spell(std::string_view utf8) const;

 private:
  std::string _code = "en";
  Letters _letters, _fillers;
  std::map<char32_t, char32_t> _upper, _lower, _fold;
};

}  // namespace qb
