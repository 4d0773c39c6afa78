// A headless game corner for the sound tests: an engine whose mixer runs on virtual
// time, an in-memory store, a player with its settings, and a sound manager with one
// entry per type.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "economy/Player.h"
#include "economy/PlayerSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/services/VibrationRecorder.h"
#include "sound/SoundManager.h"

namespace qb::testing {

constexpr double DT = 1.0 / 60.0;

inline std::shared_ptr<const AudioClip> Tone(double seconds, const char* name = "tone") {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = 44100;
  c->samples.assign(static_cast<std::size_t>(seconds * c->sampleRate), 0.5f);
  return c;
}

inline Sound Entry(SoundType type, double seconds, bool cooldown = false, bool loop = false) {
  Sound s;
  s.soundType = type;
  s.clip = Tone(seconds, SoundTypeName(type));
  s.hasCooldown = cooldown;
  s.isLoop = loop;
  return s;
}

struct SoundWorld {
  AudioMixer mixer;
  VirtualAudioDevice device{mixer};
  MemoryPrefs prefs;
  Engine engine;
  VibrationRecorder vibration{&engine.Log()};
  Player* player = nullptr;
  PlayerSettings* settings = nullptr;
  SoundManager* manager = nullptr;

  // `stored`: ints already in the store, as a previous run left them.
  explicit SoundWorld(std::vector<Sound> sounds = {}, const std::vector<std::pair<const char*, int>>& stored = {}) {
    for (const auto& [key, value] : stored) prefs.SetInt(key, value);
    engine.GetServices().audio = &mixer;
    engine.GetServices().prefs = &prefs;
    engine.GetServices().vibration = &vibration;
    engine.AddModule(&device);
    Node& p = engine.CreateNode("Player");
    settings = &p.AddComponent<PlayerSettings>();
    player = &p.AddComponent<Player>();
    player->settings = settings;
    player->Init();
    manager = &engine.CreateNode("SoundManager").AddComponent<SoundManager>();
    manager->sounds = std::move(sounds);
    manager->Init();
    engine.RunFrame(DT);  // the settings load before their first frame
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(DT);
  }
  int Starts(SoundType t) const {
    auto it = manager->StartCounts().find(t);
    return it == manager->StartCounts().end() ? 0 : it->second;
  }
  AudioSource& SourceOf(SoundType t) { return *manager->getSoundRaw(t)->source; }
};

}  // namespace qb::testing
