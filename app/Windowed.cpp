// The windowed game loop. Until the desktop backend lands, it says so and exits.
#include <iostream>

#include "app/Runtime.h"

namespace qb {

int RunWindowed(Runtime&) {
  std::cerr << "quorble: the windowed game is not available in this build; use --headless --script\n";
  return 1;
}

}  // namespace qb
