// The range records' `id`: the hash of the text of a freshly generated random GUID.
#pragma once

#include <cstdint>

namespace qb {

std::int32_t NewGuidHash();

}  // namespace qb
