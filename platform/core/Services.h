// The platform services a game component may reach, as plain pointers the app sets at
// start-up (each points at a headless, desktop or web implementation). A null pointer
// means the service is absent on this platform; callers treat that as "unavailable".
// The preferences store is the exception: the engine starts with an in-memory one, so
// `prefs` is never null.
#pragma once

namespace qb {

class PlayerPrefs;
class AdNetwork;
class AnalyticsService;
class SocialService;
class Vibration;
class Reachability;
class Browser;
class AudioMixer;
class MotionPreference;
class LocalClock;
class ShareSheet;

struct Services {
  PlayerPrefs* prefs = nullptr;
  AdNetwork* ads = nullptr;
  AnalyticsService* analytics = nullptr;
  SocialService* social = nullptr;
  Vibration* vibration = nullptr;
  Reachability* reachability = nullptr;
  Browser* browser = nullptr;
  AudioMixer* audio = nullptr;
  MotionPreference* motion = nullptr;
  LocalClock* clock = nullptr;
  ShareSheet* share = nullptr;
};

}  // namespace qb
