// A small screen-space particle effect for UI celebrations: bursts of coloured confetti
// (squares and dots) thrown from the node's rectangle, falling under gravity and fading
// at the end of their life. It is a Graphic so it draws in UI tree order and fades with
// CanvasGroups; it never takes touches. It starts playing when its node becomes active
// (playOnEnable) and every random draw comes from the engine's generator, so a seeded
// run throws the same confetti.
#pragma once

#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec4.h"
#include "platform/ui/Graphic.h"

namespace qb {

class ParticleSystem : public Graphic {
 public:
  struct Particle {
    Vec2 position;  // canvas units from the emitter's centre
    Vec2 velocity;  // canvas units per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 20.0f;     // canvas units
    float rotation = 0.0f;  // degrees
    float spin = 0.0f;      // degrees per second
    Color color;
    bool round = false;
  };

  ParticleSystem() { raycastTarget = false; }

  // --- authored ---
  bool playOnEnable = true;
  bool loop = false;  // repeat the bursts until Stop
  int particlesPerBurst = 40;
  int bursts = 1;
  float burstInterval = 0.3f;  // seconds between bursts
  float lifetimeMin = 1.0f, lifetimeMax = 1.6f;
  float speedMin = 500.0f, speedMax = 1100.0f;  // canvas units per second
  float direction = 90.0f;                      // degrees, 90 = straight up
  float spread = 70.0f;                         // full cone width, degrees
  float gravity = 1600.0f;                      // canvas units per second², pulling down
  float drag = 0.8f;                            // fraction of speed lost per second
  float sizeMin = 14.0f, sizeMax = 26.0f;
  float spinMax = 540.0f;
  float roundShare = 0.35f;  // fraction of particles drawn as dots
  int maxParticles = 400;
  std::vector<Color> colors;  // picked at random, then tinted by the graphic's colour

  void Play();
  // Ends the emission; particles already thrown live out their life.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Emitting, or particles still alive.
  bool IsPlaying() const;
  bool IsEmitting() const { return _emitting; }
  const std::vector<Particle>& Particles() const { return _particles; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Advances the effect by dt seconds (what Update does with the frame's time).
  void Simulate(float dt);

 private:
  void EmitBurst();

  std::vector<Particle> _particles;
  bool _emitting = false;
  int _burstsDone = 0;
  float _sinceBurst = 0.0f;
};

}  // namespace qb
