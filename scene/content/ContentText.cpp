#include "scene/content/ContentText.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace qb::json_fields {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` and its code point, or 0
// when the bytes there are not one (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view s, char32_t& cp) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  // The sequence's length, the lead byte's bits and the smallest code point that needs
  // that length (anything below it is an overlong form).
  std::size_t n = 0;
  char32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Characters a terminal shows as nothing or that turn the text around it: C1 controls,
// zero-width and direction marks, line and paragraph separators, the byte-order mark.
bool Invisible(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
}

std::string Hex(const char* format, unsigned value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

}  // namespace

std::string Escaped(std::string_view text, std::size_t shown) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size() && i < shown) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '\n')
        out += "\\n";
      else if (c == '\r')
        out += "\\r";
      else if (c == '\t')
        out += "\\t";
      else if (c == '\\')
        out += "\\\\";
      else if (c < 0x20 || c == 0x7F)
        out += Hex("\\x%02x", c);
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t n = DecodeUtf8(text.substr(i), cp);
    if (n == 0) {
      out += Hex("\\x%02x", c);
      ++i;
    } else {
      if (Invisible(cp))
        out += Hex("\\u{%04x}", static_cast<unsigned>(cp));
      else
        out.append(text.substr(i, n));
      i += n;
    }
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}

std::size_t KeyDistance(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Three rows of the optimal-string-alignment table: two back for a swap of neighbours.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::optional<std::string_view> NearestKey(std::string_view key, const std::vector<std::string_view>& known) {
  std::optional<std::string_view> best;
  std::size_t bestDistance = 0;
  for (std::string_view k : known) {
    // A slip changes about one letter in three; more than that is another word.
    const std::size_t allowed = std::max<std::size_t>(1, std::min(key.size(), k.size()) / 3);
    const std::size_t d = KeyDistance(key, k);
    if (d <= allowed && d < std::max(key.size(), k.size()) && (!best || d < bestDistance)) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

Result<void> UnknownKey(const nlohmann::json& obj, const std::vector<std::string_view>& known, const std::string& place) {
  if (!obj.is_object()) return {};
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    // A quote of the key's own must not end the quotes around it, or the key could write
    // a hint of its own into the message.
    std::string shown;
    for (char c : Escaped(key)) shown += c == '\'' ? std::string("\\'") : std::string(1, c);
    std::string message = (place.empty() ? "" : place + ": ") + "unknown key '" + shown + "'";
    if (auto near = NearestKey(key, known)) return Fail(message + ", did you mean '" + std::string(*near) + "'?");
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    return Fail(message + " (expected one of: " + list + ")");
  }
  return {};
}

}  // namespace qb::json_fields
