// Driver commands, tap targets and dump keys of the sound subsystem: how often the
// device was asked to vibrate (requests that passed the switch) and how many sounds
// started per type, both counted over the whole run.
#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/Runtime.h"
#include "platform/services/VibrationRecorder.h"
#include "sound/SoundManager.h"

namespace qb {

void RegisterSoundCommands(Driver& driver) {
  driver.AddDumpKeys([](Driver& d, nlohmann::json& out) {
    Runtime& runtime = d.GetRuntime();
    const VibrationRecorder* vibration = runtime.Vibration();
    out["vibrations"] = vibration ? vibration->Requests() : 0;
    nlohmann::json sounds = nlohmann::json::object();
    if (const SoundManager* manager = runtime.Refs().soundManager)
      for (const auto& [type, count] : manager->StartCounts()) sounds[SoundTypeName(type)] = count;
    out["sounds"] = sounds;
  });
}

}  // namespace qb
