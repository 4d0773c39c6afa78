// `naming-kit write`: plays every level of a content folder with the level report's
// patient player and writes a blind naming kit of what a player sees on a phone.
#pragma once

#include <cstdint>
#include <string>

namespace qb::naming {

struct WriteOptions {
  std::string out;
  std::string content;
  std::uint64_t seed = 1;
  int from = 1, to = 0;  // 1-based, inclusive; 0 = to the end
  int jobs = 1;          // levels played at once, each in a process of its own
};

// The exit status: 0 written, 2 bad input (content, range), 3 the game could not be
// played or rendered, or a file not written.
int WriteKit(const WriteOptions& options);

}  // namespace qb::naming
