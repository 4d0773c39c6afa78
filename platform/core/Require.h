// A reference that the scene builder must set, checked where it is used:
//
//     QB_REQUIRE(_manager, "InputFieldRenderController._manager set by the scene builder");
//
// A missing one is a wiring fault of the build, not a state the game can play through,
// so the check stops the program at once with the component and field named, instead of
// the component quietly doing nothing. It holds in every build type, Release included:
// it costs one pointer test where it stands, and a Release build that went on would
// read through the null pointer later, somewhere less clear (in the browser build such
// a read does not even trap). Optional references keep their plain null checks.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace qb {

[[noreturn]] inline void RequireFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: missing reference: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace qb

#define QB_REQUIRE(ptr, what) ((ptr) ? static_cast<void>(0) : ::qb::RequireFailed(what, __FILE__, __LINE__))
