#include <filesystem>
#include <iterator>

#include "scene/GameContent.h"

namespace qb {

std::optional<std::string> LoadGameContent(const std::string& dir, GameContent& out) {
  for (int i = 0; i < GAME_CONTENT_SECTIONS; ++i)
    if (auto problem = LoadGameContentSection(dir, out, i)) return problem;
  return std::nullopt;
}

std::optional<std::string> LoadGameContentSection(const std::string& dir, GameContent& out, int section) {
  using Loader = std::optional<std::string> (*)(const std::string&, GameContent&);
  constexpr Loader LOADERS[] = {LoadTuningContent, LoadModelContent, LoadLevelContent, LoadStoreContent, LoadSoundContent};
  static_assert(std::size(LOADERS) == GAME_CONTENT_SECTIONS);
  if (section == 0) {
    if (!std::filesystem::is_directory(dir)) return "quorble: the content folder '" + dir + "' does not exist";
    out.dir = dir;
  }
  if (section < 0 || section >= GAME_CONTENT_SECTIONS) return std::string("quorble: no content section ") + std::to_string(section);
  return LOADERS[section](dir, out);
}

}  // namespace qb
