#include <filesystem>

#include "scene/GameContent.h"

namespace qb {

std::optional<std::string> LoadGameContent(const std::string& dir, GameContent& out) {
  if (!std::filesystem::is_directory(dir)) return "quorble: the content folder '" + dir + "' does not exist";
  out.dir = dir;
  return std::nullopt;
}

}  // namespace qb
