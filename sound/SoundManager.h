// Plays the game's interface and feedback sounds by type: one audio source per
// configured sound, looked up through a map, with repeated requests for cooldown sounds
// dropped (at most one accepted per frame with the game's delay of 0). Every caller
// goes through SoundManager::Instance. Disabling the component silences it for good;
// stop, pause, resume and the playing test keep working.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "common/SoundType.h"
#include "platform/core/Component.h"
#include "sound/Sound.h"

namespace qb {

class SoundManager : public Component {
 public:
  // The manager of the first Init; a later manager never replaces it.
  static SoundManager* Instance;

  // Authored; each type at most once. Fixed once Init has run (the lookup points into it).
  std::vector<Sound> sounds;
  bool IsActive = true;

  ~SoundManager() override;

  // Makes one audio source per sound on this node and builds the lookups.
  void Init();

  void Play(SoundType soundType, float delay = 0.0f);
  // Makes the sound positional (linear roll-off between the distances, kept for later
  // plays) and starts it at once; the delay only enters the cooldown test.
  void PlayOnDistance(SoundType soundType, float delay, float minDistance, float maxDistance);
  void PlayRandom(const std::vector<SoundType>& soundTypes, float delay = 0.0f);
  void PlayOnDistanceRandom(const std::vector<SoundType>& soundTypes, float delay, float minDistance, float maxDistance);

  void Stop(SoundType soundType);
  void Pause(SoundType soundType);
  void Unpause(SoundType soundType);
  bool IsPlaying(SoundType soundType) const;

  // A clip that came after the start (the browser fetches the end-of-level clips once the
  // menu is up) for the sounds of that type; until then they played silently.
  void ClipArrived(SoundType soundType, const std::shared_ptr<const AudioClip>& clip);

  // The first entry of `sounds` with that type (a scan, not the lookup), or null.
  Sound* getSoundRaw(SoundType soundType);

  // Sources started this run, per type (what the driver's dump reports); a sound still
  // waiting for its clip starts nothing.
  const std::map<SoundType, int>& StartCounts() const { return _startCounts; }

  void OnDisable() override;

 private:
  bool CanPlaySound(const Sound& sound, float delay);
  void StopAllSounds();
  // The sound for a type, or null after logging the not-found line.
  Sound* Lookup(SoundType soundType) const;
  void Started(const Sound& sound);

  std::map<SoundType, float> soundLastPlays;
  std::map<SoundType, Sound*> _fastLookup;
  std::map<SoundType, int> _startCounts;
};

}  // namespace qb
