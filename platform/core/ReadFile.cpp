#include "platform/core/ReadFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qb {

Result<std::vector<unsigned char>> ReadWholeFile(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return Fail(std::strerror(errno));
  std::vector<unsigned char> bytes;
  // Grown a block at a time: files that report no size (a pipe) read the same way.
  constexpr std::size_t BLOCK = 64 * 1024;
  for (;;) {
    const std::size_t have = bytes.size();
    bytes.resize(have + BLOCK);
    const std::size_t got = std::fread(bytes.data() + have, 1, BLOCK, file.get());
    bytes.resize(have + got);
    if (got < BLOCK) break;
  }
  if (std::ferror(file.get())) return Fail(errno != 0 ? std::strerror(errno) : "read error");
  return bytes;
}

}  // namespace qb
