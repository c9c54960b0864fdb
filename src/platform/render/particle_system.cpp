#include "platform/render/particle_system.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace upshot {
namespace {

// Room for two overlapping bursts of the largest the game throws, taken when the component is
// made (a pooled copy is made with its pool): a burst in play then allocates nothing.
constexpr size_t kReservedParticles = 48;

}  // namespace

ParticleSystem::ParticleSystem() { particles_.reserve(kReservedParticles); }

void ParticleSystem::OnEnabled() {
  if (playOnEnable) Play();
}

void ParticleSystem::Play() {
  Random& random = GetEngine().GetRandom();
  Vec2 origin = GetTransform().Position().xy();
  float baseAngle = GetTransform().Rotation().AngleZ() + 90;  // around the object's up axis
  size_t wanted = live_ + static_cast<size_t>(std::max(count, 0));
  if (particles_.size() < wanted) particles_.resize(wanted);  // grows once, then reused
  for (int i = 0; i < count; ++i) {
    Particle& p = particles_[live_++];
    float angle = (baseAngle + random.Range(-spread, spread)) * kDegToRad;
    float speed = random.Range(minSpeed, maxSpeed);
    p.position = origin;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.age = 0;
    p.lifetime = random.Range(minLifetime, maxLifetime);
    p.spin = random.Range(-360.0f, 360.0f);
    p.angle = random.Range(0.0f, 360.0f);
  }
}

void ParticleSystem::OnFrame() {
  float dt = GetEngine().Clock().DeltaTime();
  for (size_t i = 0; i < live_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_[--live_];  // swap the last live one in; order does not matter
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    ++i;
  }
}

}  // namespace upshot
