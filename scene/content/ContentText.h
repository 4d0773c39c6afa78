// How the content loaders put text from a content file into a message: keys and string
// values are escaped and capped, so a key holding a newline or a terminal escape prints
// as one readable line, and an unknown key is refused the same way in every file, with
// the known key it was most likely meant to be.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"

namespace qb::json_fields {

// As many bytes of a content string as a message shows; the rest is counted, not printed.
constexpr std::size_t SHOWN_BYTES = 64;

// `text` as one printable line: control characters as \n, \t, \x1b ..., a backslash as
// \\, bytes that are not UTF-8 as \xNN, and invisible or direction-changing characters
// as \u{NNNN}. Past `shown` bytes it is cut at a character and says how long it was.
std::string Escaped(std::string_view text, std::size_t shown = SHOWN_BYTES);

// Edits (insert, delete, change, swap two neighbours) between two keys, ignoring case.
std::size_t KeyDistance(std::string_view a, std::string_view b);

// The known key `key` was most likely meant to be, when one is close enough to be a slip.
std::optional<std::string_view> NearestKey(std::string_view key, const std::vector<std::string_view>& known);

// The first key of `obj` that is not in `known`, refused as
// "<place>: unknown key 'mony', did you mean 'money'?" (the place and its ": " left out
// when `place` is empty; the list of known keys instead when none is close).
Result<void> UnknownKey(const nlohmann::json& obj, const std::vector<std::string_view>& known, const std::string& place);

}  // namespace qb::json_fields
