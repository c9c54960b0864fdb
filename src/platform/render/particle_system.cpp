#include "platform/render/particle_system.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_batch.h"
#include "platform/render/draw_context.h"

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

// Room for two overlapping bursts of the largest the game throws, taken when the component is
// made (a pooled copy is made with its pool): a burst in play then allocates nothing.
constexpr size_t kReservedParticles = 48;

}  // namespace

ParticleSystem::ParticleSystem() : Drawable(Space::World) { particles_.reserve(kReservedParticles); }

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

namespace {

/// The pixels of one particle at its largest: one texture size serves the whole burst.
int ParticlePixels(const Camera& camera, const ParticleSystem& ps) {
  const float largest = std::max(std::fabs(ps.startSize), std::fabs(ps.endSize));
  return Pixels(largest * WorldBasis(camera, {0, 0}, 0).ey.Length());
}

}  // namespace

void ParticleSystem::Prepare(DrawPreparation& prep) const {
  if (!prep.camera || !sprite) return;
  const int px = ParticlePixels(*prep.camera, *this);
  prep.textures.Prepare(sprite, px, px, prep.shown);
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (!ctx.camera) return;
  // One texture size for the whole burst: sizes that shrink every frame would otherwise load
  // a new size every few frames.
  const int px = ParticlePixels(*ctx.camera, *this);
  const SpriteTexture* tex = ctx.textures.Get(sprite, px, px);
  if (!tex) return;
  ctx.batch.Use(tex->texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  const size_t live = std::min(live_, particles_.size());
  for (size_t i = 0; i < live; ++i) {
    const Particle& p = particles_[i];
    float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1;
    float half = std::fabs(Lerp(startSize, endSize, t)) * 0.5f;
    SDL_Color tint = ToSdl(Color::Lerp(startColor, endColor, t));
    if (half <= 0 || tint.a == 0) continue;
    ctx.batch.ShapedQuad(WorldBasis(*ctx.camera, p.position, p.angle), -half, -half, half, half, Uv{}, tint,
                         tex->shape);
  }
}

}  // namespace upshot
