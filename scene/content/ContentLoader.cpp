#include <filesystem>

#include "scene/GameContent.h"

namespace qb {

std::optional<std::string> LoadGameContent(const std::string& dir, GameContent& out) {
  if (!std::filesystem::is_directory(dir)) return "quorble: the content folder '" + dir + "' does not exist";
  out.dir = dir;
  using Loader = std::optional<std::string> (*)(const std::string&, GameContent&);
  for (Loader load : {LoadTuningContent, LoadModelContent, LoadLevelContent, LoadStoreContent, LoadSoundContent})
    if (auto problem = load(dir, out)) return problem;
  return std::nullopt;
}

}  // namespace qb
