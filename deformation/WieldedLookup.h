// The run-time lookup from a vertex index to its welded mates, unpacked from the stored
// groups. It behaves as a map from int to int array but is held as flat arrays (one
// slot per index up to the largest, the mates of all keys in one block), so a 100k-vertex
// model unpacks without 100k small allocations.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "deformation/IntArray.h"

namespace qb {

class WieldedLookup {
 public:
  // For each group in order and each member k in order, the mates of k become every
  // member of that group not equal to k, in group order; a later group naming k again
  // replaces what an earlier one gave. Negative members are not keys.
  static WieldedLookup FromGroups(const std::vector<IntArray>& groups);

  bool Contains(int k) const {
    return k >= 0 && static_cast<std::size_t>(k) < _start.size() && _start[static_cast<std::size_t>(k)] >= 0;
  }
  // The mates of k; k must be a key.
  std::span<const int> At(int k) const;
  // The same without the key check, for the crumple's walk over a lookup already
  // checked to hold every vertex of the mesh.
  std::span<const int> AtChecked(int k) const {
    std::size_t i = static_cast<std::size_t>(k);
    return {_mates.data() + _start[i], static_cast<std::size_t>(_length[i])};
  }
  int KeyCount() const { return _keyCount; }
  bool Empty() const { return _keyCount == 0; }

 private:
  std::vector<std::int64_t> _start;  // -1: not a key
  std::vector<std::int32_t> _length;
  std::vector<int> _mates;
  int _keyCount = 0;
};

}  // namespace qb
