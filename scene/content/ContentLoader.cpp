/*
 * Loads the game's content one numbered section at a time, either all in order or singly by index.
 * Section 0 checks the folder and records it in `out.dir`, so it has to run first.
 */
#include <filesystem>
#include <iterator>

#include "scene/GameContent.h"

namespace qb {

Result<void> LoadGameContent(const std::string& dir, GameContent& out) {
  for (int i = 0; i < GAME_CONTENT_SECTIONS; ++i)
    if (Result<void> loaded = LoadGameContentSection(dir, out, i); !loaded) return loaded;
  return {};
}

Result<void> LoadGameContentSection(const std::string& dir, GameContent& out, int section) {
  using Loader = Result<void> (*)(const std::string&, GameContent&);
  constexpr Loader LOADERS[] = {LoadTuningContent, LoadModelContent, LoadLevelContent,  LoadFirstLevelModel,
                                LoadStoreContent,  LoadSoundContent, LoadStringsContent};
  // Adding a loader without raising GAME_CONTENT_SECTIONS, or the reverse, fails to compile.
  static_assert(std::size(LOADERS) == GAME_CONTENT_SECTIONS);
  if (section == 0) {
    if (!std::filesystem::is_directory(dir)) return Fail("quorble: the content folder '" + dir + "' does not exist");
    out.dir = dir;
  }
  // Must stay ahead of the table lookup, which has no bounds check.
  if (section < 0 || section >= GAME_CONTENT_SECTIONS)
    return Fail(std::string("quorble: no content section ") + std::to_string(section));
  return LOADERS[section](dir, out);
}

}  // namespace qb
