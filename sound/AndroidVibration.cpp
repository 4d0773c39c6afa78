#include "sound/AndroidVibration.h"

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/services/Vibration.h"

namespace qb {

void AndroidVibration::Vibrate(std::int64_t milliseconds) {
  // No player yet means no switch has been read: a fresh settings component has
  // vibration off, so stay still.
  Player* player = Player::Singletone;
  PlayerSettings* settings = player ? player->Settings() : nullptr;
  if (!settings || !settings->VibroValue()) return;
  // The device is asked for anew each time rather than kept from the first request:
  // the service belongs to the running engine, and a test may run several in turn.
  if (Vibration* device = player->GetServices().vibration) device->Vibrate(milliseconds);
}

}  // namespace qb
