// The int range record's constructors.
#include "common/MinMaxInt.h"

#include "common/NewGuidHash.h"

namespace qb {

MinMaxInt::MinMaxInt() : id(NewGuidHash()) {}

MinMaxInt::MinMaxInt(int min_, int max_, int absoluteMin, int absoluteMax)
    : min(min_), max(max_), AbsoluteMin(absoluteMin), AbsoluteMax(absoluteMax), id(NewGuidHash()) {}

}  // namespace qb
