// Unpacking of the welded groups into the mate lookup.
#include "deformation/WieldedLookup.h"

#include <cassert>

namespace qb {

WieldedLookup WieldedLookup::FromGroups(const std::vector<IntArray>& groups) {
  WieldedLookup w;
  int maxKey = -1;
  for (const IntArray& g : groups)
    for (int k : g._Data)
      if (k > maxKey) maxKey = k;
  // With no non-negative member maxKey stays -1, which gives zero slots and an empty lookup; a
  // largest key of 7 gives 8 slots.
  const std::size_t slots = static_cast<std::size_t>(maxKey + 1);
  // The group that names each key last: that one's assignment is the one that stays.
  std::vector<std::int32_t> owner(slots, -1);
  for (std::size_t gi = 0; gi < groups.size(); ++gi)
    for (int k : groups[gi]._Data)
      if (k >= 0) owner[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(gi);
  w._start.assign(slots, -1);
  w._length.assign(slots, 0);
  std::size_t total = 0;
  // Sizes are counted first so each key's start is known before the block is filled. Groups {0,2}
  // and {2,5} give 0 the mate 2, 2 the mate 5 and 5 the mate 2, with starts 0, 1 and 2.
  for (std::size_t k = 0; k < slots; ++k) {
    if (owner[k] < 0) continue;
    const std::vector<int>& members = groups[static_cast<std::size_t>(owner[k])]._Data;
    std::int32_t len = 0;
    for (int m : members)
      if (m != static_cast<int>(k)) ++len;
    // A key alone in its group still gets a start, so it counts as contained with an empty mate
    // list.
    w._start[k] = static_cast<std::int64_t>(total);
    w._length[k] = len;
    total += static_cast<std::size_t>(len);
    ++w._keyCount;
  }
  w._mates.reserve(total);
  // This pass must visit keys and skip members exactly as the counting pass did, or the starts
  // would point at other keys' mates.
  for (std::size_t k = 0; k < slots; ++k) {
    if (owner[k] < 0) continue;
    for (int m : groups[static_cast<std::size_t>(owner[k])]._Data)
      if (m != static_cast<int>(k)) w._mates.push_back(m);
  }
  return w;
}

std::span<const int> WieldedLookup::At(int k) const {
  assert(Contains(k) && "vertex index is not a key of the welded-mate lookup (a bake made for another mesh?)");
  if (!Contains(k)) return {};
  std::size_t i = static_cast<std::size_t>(k);
  return {_mates.data() + _start[i], static_cast<std::size_t>(_length[i])};
}

}  // namespace qb
