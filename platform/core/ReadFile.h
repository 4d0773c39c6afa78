// Reading a whole file into memory, for the loaders (content, sound clips, fonts, bake
// assets), which each take their file in one go. Plain C stdio underneath: the browser
// page's code uses no iostreams, whose locale machinery would be a tenth of its wasm.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace qb {

// The bytes of `path`, or a failure whose message is the system's reason (the caller
// names the file and what it was for). A directory or anything else that opens but does
// not read through is a failure too.
Result<std::vector<unsigned char>> ReadWholeFile(const std::string& path);

}  // namespace qb
