#pragma once
// A burst of particles: Play() throws `count` particles out from the object's position; they
// fly, fall and fade over their lifetime on game time. The renderer draws them.

#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

#include <vector>

namespace upshot {

class ParticleSystem : public Drawable {
 public:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, spin = 0, angle = 0;
  };

  Sprite sprite = Sprite::Named("fx_spark");
  int count = 12;
  float minSpeed = 2, maxSpeed = 6;
  float minLifetime = 0.4f, maxLifetime = 0.8f;
  /// Half-angle of the emission cone around the object's up axis, degrees (180 = all around).
  float spread = 180;
  Vec2 gravity{0, -6};
  float startSize = 0.4f, endSize = 0.1f;
  Color startColor = Color::White(), endColor = Color::Clear();
  bool additive = true;
  int sortingOrder = 50;
  bool playOnEnable = false;

  ParticleSystem();

  /// Emits a fresh burst (earlier particles keep flying).
  void Play();
  void Stop() { live_ = 0; }
  bool IsPlaying() const { return live_ > 0; }
  /// The live particles (the first `LiveCount()` entries). Transient.
  const std::vector<Particle>& Particles() const { return particles_; }
  size_t LiveCount() const { return live_; }

  void OnEnabled() override;
  void OnFrame() override;

  int DrawOrder() const override { return sortingOrder; }
  bool HasPicture() const override { return live_ > 0; }
  void Prepare(DrawPreparation& prep) const override;
  void Draw(DrawContext& ctx) override;

 private:
  std::vector<Particle> particles_;
  size_t live_ = 0;
};

}  // namespace upshot
