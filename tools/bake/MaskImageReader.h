// Reads a mask image (PNG) into a texture whose pixel rows run bottom first, as uv v
// does.
#pragma once

#include <string>

#include "platform/core/Result.h"
#include "platform/mesh/Texture2D.h"

namespace qb::bake {

// The image, or why it cannot be read, without the file name.
using MaskRead = Result<Texture2D>;

MaskRead ReadMaskImage(const std::string& path);

}  // namespace qb::bake
