// A content load's outcome as the tests compare it: the message, or none when the load
// went through.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Result.h"

inline std::optional<std::string> ProblemOf(const qb::Result<void>& loaded) {
  if (loaded) return std::nullopt;
  return loaded.Error();
}
