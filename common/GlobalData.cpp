/*
 * Stores the shared values as integers in the preferences: the header's getters go through
 * ReadCreating, while the setters write their key directly.
 */
#include "common/GlobalData.h"

#include "platform/core/PlayerPrefs.h"

namespace qb {

int GlobalData::ReadCreating(PlayerPrefs& prefs, const std::string& key) {
  // Only a missing key gets the 0, so a value already saved is never overwritten.
  if (!prefs.HasKey(key)) prefs.SetInt(key, 0);
  return prefs.GetInt(key, 0);
}

void GlobalData::SetCurrentLevelIndex(PlayerPrefs& prefs, int v) { prefs.SetInt(KEY_CURRENT_LEVEL_INDEX, v); }
void GlobalData::SetGlobalLevelCount(PlayerPrefs& prefs, int v) { prefs.SetInt(KEY_GLOBAL_LEVEL_COUNT, v); }
void GlobalData::SetGlobalLevelsLoopCount(PlayerPrefs& prefs, int v) { prefs.SetInt(KEY_GLOBAL_LEVELS_LOOP_COUNT, v); }
void GlobalData::SetCurrentSkin(PlayerPrefs& prefs, int v) { prefs.SetInt(KEY_CURRENT_SKIN, v); }
void GlobalData::SetTutorialCompleted(PlayerPrefs& prefs, bool v) { prefs.SetInt(KEY_TUTORIAL_COMPLETED, v ? 1 : 0); }

}  // namespace qb
