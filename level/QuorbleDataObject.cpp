#include "level/QuorbleDataObject.h"

#include <cctype>

namespace qb {

std::string QuorbleDataObject::Word() const {
  // Words are plain Latin letters (the level loader refuses anything else), so the
  // culture's case mapping is the ASCII one.
  std::string w = resultWord;
  for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return w;
}

}  // namespace qb
