// Table-driven CRC-32; the table is built at compile time.
#include "deformation/Crc32.h"

#include <array>

namespace qb {

namespace {
constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Bits leave low end first, so the polynomial is stored bit-reversed: entry 128 shifts down to
    // 1 in seven steps, and the eighth gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<std::uint32_t, 256> kTable = MakeTable();
}  // namespace

std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc) {
  // Undoes the final inversion of an earlier call, so passing that result as crc continues the
  // checksum over the next block; size 0 returns crc unchanged.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

}  // namespace qb
