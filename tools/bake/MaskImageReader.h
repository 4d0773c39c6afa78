// Reads a mask image (PNG) into a texture whose pixel rows run bottom first, as uv v
// does.
#pragma once

#include <string>

#include "platform/mesh/Texture2D.h"

namespace qb::bake {

struct MaskRead {
  bool ok = false;
  std::string error;
  Texture2D texture;
};

MaskRead ReadMaskImage(const std::string& path);

}  // namespace qb::bake
