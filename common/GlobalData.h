// The saved values that several subsystems share, over the preferences store. Reading a
// counter creates its key with 0 when absent, so after the first read the key exists.
#pragma once

#include <string>

namespace qb {

class PlayerPrefs;

class GlobalData {
 public:
  static constexpr const char* KEY_CURRENT_LEVEL_INDEX = "CurrentLevelIndex";
  static constexpr const char* KEY_GLOBAL_LEVEL_COUNT = "GlobalLevelCount";
  static constexpr const char* KEY_GLOBAL_LEVELS_LOOP_COUNT = "GlobalLevelsLoopCount";
  static constexpr const char* KEY_CURRENT_SKIN = "CurrentSkin";
  static constexpr const char* KEY_TUTORIAL_COMPLETED = "TutorialCompleted";

  static int CurrentLevelIndex(PlayerPrefs& prefs) { return ReadCreating(prefs, KEY_CURRENT_LEVEL_INDEX); }
  static void SetCurrentLevelIndex(PlayerPrefs& prefs, int v);
  static int GlobalLevelCount(PlayerPrefs& prefs) { return ReadCreating(prefs, KEY_GLOBAL_LEVEL_COUNT); }
  static void SetGlobalLevelCount(PlayerPrefs& prefs, int v);
  static int GlobalLevelsLoopCount(PlayerPrefs& prefs) { return ReadCreating(prefs, KEY_GLOBAL_LEVELS_LOOP_COUNT); }
  static void SetGlobalLevelsLoopCount(PlayerPrefs& prefs, int v);
  static int CurrentSkin(PlayerPrefs& prefs) { return ReadCreating(prefs, KEY_CURRENT_SKIN); }
  static void SetCurrentSkin(PlayerPrefs& prefs, int v);
  // Only a stored 1 reads as true.
  static bool TutorialCompleted(PlayerPrefs& prefs) { return ReadCreating(prefs, KEY_TUTORIAL_COMPLETED) == 1; }
  static void SetTutorialCompleted(PlayerPrefs& prefs, bool v);

  // Access pattern "read creates": writes 0 first when the key is absent.
  static int ReadCreating(PlayerPrefs& prefs, const std::string& key);
};

}  // namespace qb
