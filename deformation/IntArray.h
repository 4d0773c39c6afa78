// One welded group as the bake asset stores it: a plain record around an int array.
#pragma once

#include <utility>
#include <vector>

namespace qb {

struct IntArray {
  std::vector<int> _Data;

  IntArray() = default;
  // Keeps the array it is given (moved in, not copied).
  explicit IntArray(std::vector<int> data) : _Data(std::move(data)) {}
};

}  // namespace qb
