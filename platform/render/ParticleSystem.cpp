/*
 * Simulates bursts of short-lived particles around the node's centre. Play and, for later bursts,
 * Simulate go through EmitBurst, which fills the particle list that Simulate ages, moves and
 * prunes. Emission and particle life are separate: the emitting flag can drop while thrown
 * particles keep moving, and IsPlaying stays true until both are over.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/MathF.h"
#include "platform/ui/RectTransform.h"

namespace qb {

void ParticleSystem::Play() {
  _emitting = true;
  // Both counters must be reset before EmitBurst, which counts the burst and may already end the
  // emission: with bursts at 1 and no loop, the flag is false again when Play returns.
  _burstsDone = 0;
  _sinceBurst = 0.0f;
  EmitBurst();
}

void ParticleSystem::Stop() { _emitting = false; }

void ParticleSystem::Clear() { _particles.clear(); }

bool ParticleSystem::IsPlaying() const { return _emitting || !_particles.empty(); }

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

// An inactive effect shows nothing when it comes back, like a freshly placed one.
void ParticleSystem::OnDisable() {
  _emitting = false;
  _particles.clear();
}

void ParticleSystem::Update() { Simulate(GetTime().deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // The clamp keeps a long step from reversing the motion: at drag 0.8, a step of 1.25 seconds
    // or more stops the particle instead.
    p.velocity = p.velocity * std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  _particles.erase(std::remove_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   _particles.end());

  if (!_emitting) return;
  _sinceBurst += dt;
  // Catches up after a long frame: 0.7 seconds at an interval of 0.3 gives two bursts and carries
  // 0.1 over. EmitBurst can clear the flag midway, so it is tested each round.
  while (_emitting && _sinceBurst >= burstInterval) {
    _sinceBurst -= burstInterval;
    EmitBurst();
    // A zero interval would loop forever: one burst per frame is the most it gets.
    if (burstInterval <= 0.0f) break;
  }
}

void ParticleSystem::EmitBurst() {
  ++_burstsDone;
  Random& rng = GetRandom();
  Vec2 half;
  if (auto* rt = GetNode().GetComponent<RectTransform>()) {
    Rect r = rt->CanvasRect();
    half = {r.width * 0.5f, r.height * 0.5f};
  }
  // A full list cuts the burst short, yet it still counts towards the limit.
  for (int i = 0; i < particlesPerBurst && static_cast<int>(_particles.size()) < maxParticles; ++i) {
    Particle p;
    p.position = {rng.Range(-half.x, half.x), rng.Range(-half.y, half.y)};
    float angle = (direction + rng.Range(-spread * 0.5f, spread * 0.5f)) * DEG2RAD;
    float speed = rng.Range(speedMin, speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = rng.Range(lifetimeMin, lifetimeMax);
    p.size = rng.Range(sizeMin, sizeMax);
    p.rotation = rng.Range(0.0f, 360.0f);
    p.spin = rng.Range(-spinMax, spinMax);
    p.round = rng.Value() < roundShare;
    p.color = colors.empty() ? Color::White() : colors[static_cast<std::size_t>(rng.Range(0, static_cast<int>(colors.size())))];
    _particles.push_back(p);
  }
  if (!loop && _burstsDone >= bursts) _emitting = false;
}

}  // namespace qb
