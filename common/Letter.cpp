/*
 * Converts between UTF-8 bytes and Letters. Decoding reads one sequence at a time: the lead byte
 * sets the length, the continuation bytes add six bits each, and the finished value is then range
 * checked. The first bad sequence ends the decoding with an error, and no partial result is
 * returned. Encoding does the reverse by the size of the code.
 */
#include "common/Letter.h"

#include <cstdio>

namespace qb {

namespace {

std::string Hex(std::string_view bytes) {
  std::string out;
  // Reading the bytes as unsigned keeps those from 0x80 up from turning negative and printing as
  // long sign-extended values.
  for (unsigned char b : bytes) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s0x%02X", out.empty() ? "" : " ", b);
    out += buf;
  }
  return out;
}

Failure Malformed(std::string_view text, std::size_t at, std::size_t length, const char* why) {
  return Fail("not UTF-8 at byte " + std::to_string(at) + " (" + Hex(text.substr(at, length)) + "): " + why);
}

}  // namespace

Result<Letters> LettersFromUtf8(std::string_view text) {
  Letters out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t code = 0, least = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      // The mask keeps the lead's payload bits, and least is the smallest code that needs this
      // length. For Ñ, 0xC3 0x91, the payload 3 shifted by six and joined with 0x11 gives 0xD1.
      extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
      return Malformed(text, i, 1, (lead & 0xC0) == 0x80 ? "a continuation byte with no lead byte" : "not a lead byte");
    }
    for (std::size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) return Malformed(text, i, k, "the sequence is cut short");
      const auto next = static_cast<unsigned char>(text[i + k]);
      // The count k + 1 puts the offending byte in the message too; at the end of the text above
      // there is no such byte to show.
      if ((next & 0xC0) != 0x80) return Malformed(text, i, k + 1, "the sequence is cut short");
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least) return Malformed(text, i, extra + 1, "an overlong form");
    if (code >= 0xD800 && code <= 0xDFFF) return Malformed(text, i, extra + 1, "a surrogate");
    // Leads 0xF5 to 0xF7 pass the four-byte mask and are stopped here: 0xF5 alone already gives at
    // least 0x140000.
    if (code > 0x10FFFF) return Malformed(text, i, extra + 1, "past U+10FFFF");
    out.push_back(Letter{code});
    i += extra + 1;
  }
  return out;
}

// Expects a Unicode scalar value and does not check it. 0xD1 is split into 3 and 0x11, giving 0xC3
// 0x91.
std::string Utf8Of(Letter letter) {
  const char32_t c = letter.code;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Utf8Of(const Letters& letters) {
  std::string out;
  for (Letter l : letters) out += Utf8Of(l);
  return out;
}

}  // namespace qb
