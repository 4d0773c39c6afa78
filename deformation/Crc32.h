// CRC-32 (the zlib/PNG polynomial), the bake asset's checksum against damaged files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qb {

std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace qb
