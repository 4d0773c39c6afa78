// One letter of a word, a key or a typed text: a Unicode scalar value, so a letter such
// as Ñ is one letter from the content file to the key, whatever its UTF-8 length. Words
// travel as Letters; UTF-8 is only the form they have in files, labels, the driver and
// analytics, and text from outside is decoded strictly.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace qb {

struct Letter {
  char32_t code = U' ';

  friend constexpr bool operator==(Letter, Letter) = default;
  friend constexpr auto operator<=>(Letter, Letter) = default;
};

using Letters = std::vector<Letter>;

// Refuses malformed UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF) with a message naming the byte offset and the bytes.
Result<Letters> LettersFromUtf8(std::string_view text);
std::string Utf8Of(Letter letter);
std::string Utf8Of(const Letters& letters);

}  // namespace qb
