/*
 * Describes, as named build functions, how an empty object becomes an effect, pickup, bullet,
 * block or hazard of the "Main" scene, and sets which physics layers may touch. Small helpers add
 * the shared parts (particles, picture with box, body), and each template then adds its own
 * behaviour and tuning. Templates() fills a single set on its first call; templates point at one
 * another inside that set, so a block can name its spark and debris. The build functions only put
 * objects on layers by name: the filtering those layers stand for takes effect once
 * ConfigurePhysicsLayers has run on the same engine.
 */
#include "scenes/main_templates.h"

#include "foundation/auto_deactivate.h"
#include "level/baffle.h"
#include "level/bat.h"
#include "level/box.h"
#include "level/coin.h"
#include "level/gear.h"
#include "level/gold.h"
#include "level/nova.h"
#include "level/obstacle.h"
#include "level/spring.h"
#include "level/steel.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/light_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "run/light_fade.h"
#include "run/player_projectile.h"
#include "scenes/draw_order.h"
#include "scenes/main_tuning.h"
#include "scenes/scene_kit.h"

#include <string>

namespace upshot {
namespace {

namespace T = main_tuning;
namespace DO = draw_order;

// The layer is looked up through the object's own engine while a copy is being built, because the
// templates are shared by the whole process and hold no engine themselves.
int Layer(SceneObject& o, std::string_view name) { return o.GetEngine().Physics().NameToLayer(name); }

// --- Effects ------------------------------------------------------------------------------

struct BurstLook {
  // Only a view: the look is kept inside a template for the life of the process, so the text must
  // live as long. The callers here pass string literals.
  std::string_view sprite;
  int count;
  Color start, end;
  // The looks below are filled in by position, so the order of these fields matters and a caller
  // may stop early: HitSpark ends at size 0.35 and so keeps gravity -8 and no flash.
  float minSpeed = 3, maxSpeed = 8;
  float size = 0.45f;
  // Negative pulls the particles down; BatDeath passes 2, so its smoke drifts up, and SpringPop
  // passes 0, so its rings only spread.
  float gravity = -8;
  float flash = 0;  ///< intensity of a light flash (0 = none)
  Color flashColor = Color::Hex(0xffd27a);
};

// Puts the whole effect on the root object, with no children. Particles shrink to 30% of their
// first size, for example from 0.5 to 0.15, while their colour runs from start to end; the end
// colours used here have alpha 0, so they fade out as well.
void Burst(SceneObject& root, const BurstLook& look) {
  auto& p = root.AddComponent<ParticleSystem>();
  p.sprite = Sprite::Named(look.sprite);
  p.count = look.count;
  p.minSpeed = look.minSpeed;
  p.maxSpeed = look.maxSpeed;
  p.startSize = look.size;
  p.endSize = look.size * 0.3f;
  p.startColor = look.start;
  p.endColor = look.end;
  p.gravity = {0, look.gravity};
  // A pooled copy is switched on again rather than built again, so the burst has to start from
  // being enabled.
  p.playOnEnable = true;
  root.AddComponent<AutoDeactivate>().lifetime = T::kEffectLifetime;
  // Effects without a flash get neither a light nor a fade component, which keeps frequent ones
  // such as HitSpark light.
  if (look.flash > 0) {
    auto& light = root.AddComponent<Light2D>();
    light.color = look.flashColor;
    light.radius = 2.5f;
    auto& fade = root.AddComponent<LightFade>();
    fade.startIntensity = look.flash;
    fade.fadeDuration = 0.6f;  // the fade lasts its square: 0.36 s
  }
}

// The look is captured by value, since the caller's temporary is gone by the time a copy is built.
Template Effect(std::string name, BurstLook look) {
  return {std::move(name), [look](SceneObject& root) { Burst(root, look); }};
}

// --- Blocks and hazards -------------------------------------------------------------------

/// A block body: the picture and a solid box, tagged so that bullets, magma and the nova know it.
void SolidBlock(SceneObject& root, std::string_view sprite, Vec2 size, std::string_view tag = "Obstacle") {
  root.SetTag(std::string(tag));
  kit::Draw(root, sprite, size, DO::kBlock);
  root.AddComponent<BoxCollider2D>(size);
}

// Takes addresses of effect templates, not copies, because pools recognise a template by its
// address. Both must outlive this template, which holds for members of the one set.
Template Breakable(std::string name, std::string_view sprite, Vec2 size, const Template* hit,
                   const Template* blast) {
  return {std::move(name), [=](SceneObject& root) {
            SolidBlock(root, sprite, size);
            auto& o = root.AddComponent<Obstacle>();
            o.isDestroy = true;
            o.hitVFX = hit;
            o.blastVFX = blast;
          }};
}

// The callers here all pass a gravity scale of 0, so the scene's downward pull of 9.81 moves none
// of these bodies.
Rigidbody2D& Body(SceneObject& root, BodyType type, float mass, float gravityScale) {
  auto& body = root.AddComponent<Rigidbody2D>(type);
  body.SetMass(mass);
  body.SetGravityScale(gravityScale);
  return body;
}

// --- Bullets ------------------------------------------------------------------------------

Template Bullet(int look) {
  return {"Bullet" + std::to_string(look), [look](SceneObject& root) {
            root.SetTag("Bullet");
            root.SetLayer(Layer(root, "Bullet"));
            kit::Draw(root, "ball_" + std::to_string(look), {T::kBulletDrawSize, T::kBulletDrawSize},
                      DO::kBullet);
            auto& body = Body(root, BodyType::Dynamic, 0.05f, 0);
            // Continuous collision for a fast, small body: at 26 units a second and 60 steps a
            // second it moves about 0.43 units a step, close to its own width of 0.48, and could
            // otherwise skip past a thin edge.
            body.SetBullet(true);
            body.SetLinearDrag(6);  // a stopped bullet stays put instead of drifting off its target
            auto& collider = root.AddComponent<CircleCollider2D>(T::kBulletRadius);
            // Both material values are zero, so the ball brings neither friction nor bounce to a
            // hit.
            collider.SetMaterial({0, 0});
            SceneObject& trail = kit::Child(root, "Trail");
            auto& streak = kit::Draw(trail, "trail", {0.45f, 1.6f}, DO::kBulletTrail);
            streak.color = Color::Hex(0xfff3b0, 0.7f);
            // A shot takes the character's mirrored scale (x -1) and flies along its own -x, toward
            // the finger: this places the streak behind the ball with its bright end on it.
            trail.GetTransform().SetLocalEuler({0, 0, -90});
            // Half of the streak's length of 1.6, so that after the quarter turn one end lies on
            // the ball's centre.
            trail.GetTransform().SetLocalPosition({-0.8f, 0, 0});
            SceneObject& blastObject = kit::Child(root, "Blast");
            auto& blast = blastObject.AddComponent<ParticleSystem>();
            blast.count = 8;
            blast.startColor = Color::Hex(0xfff3b0);
            blast.minSpeed = 2;
            blast.maxSpeed = 5;
            auto& projectile = root.AddComponent<PlayerProjectile>();
            projectile.moveSpeed = T::kBulletSpeed;
            // The shot turns the character's right axis along the recoil, so the bullet flies
            // the other way: toward the finger.
            projectile.moveDirection = {-1, 0, 0};
            // The trail and the burst are children of this same copy, so these plain pointers live
            // exactly as long as the projectile's object does.
            projectile.trail = &trail;
            projectile.blast = &blast;
            // At full speed all the way, 1.4 s covers 36.4 units, slightly more than the camera's
            // full height of 35 on 9:16.
            root.AddComponent<AutoDeactivate>().lifetime = T::kBulletLifetime;
          }};
}

}  // namespace

// Only switches pairs off; a pair not named keeps the setting it has. Each pair is given once, so
// the bullet's loop already covers bullet against pickup and nova. What stays untouched for
// bullets and the nova is the default layer and traps, and for pickups the character's two layers.
// A new layer has to be added to these loops by hand.
void ConfigurePhysicsLayers(SceneObject& anyObject) {
  PhysicsWorld& physics = anyObject.GetEngine().Physics();
  physics.SetGravity(T::kGravity);
  const int player = physics.NameToLayer("Player");
  const int invincible = physics.NameToLayer("Invincible");
  const int bullet = physics.NameToLayer("Bullet");
  const int pickup = physics.NameToLayer("Pickup");
  const int nova = physics.NameToLayer("Nova");
  const int trap = physics.NameToLayer("Trap");
  // Shots leave from inside the character and never meet it, each other, pickups or the nova.
  for (int other : {player, invincible, bullet, pickup, nova})
    physics.SetLayerCollision(bullet, other, false);
  // Pickups are only collected by the character.
  for (int other : {PhysicsWorld::kDefaultLayer, pickup, nova, trap})
    physics.SetLayerCollision(pickup, other, false);
  // The nova sweeps blocks and hazards, nothing else.
  for (int other : {player, invincible, nova}) physics.SetLayerCollision(nova, other, false);
  // While it blinks the character slips past gears and bats.
  physics.SetLayerCollision(invincible, trap, false);
}

// The static's initialiser runs once, on the first call, and later calls return the same set.
// Build functions that capture t keep pointing into it, so a member's address may be taken even
// before that member is filled.
const MainTemplates& Templates() {
  static const MainTemplates* made = [] {
    auto* t = new MainTemplates();  // lives for the process: pools key copies by address

    t->hitSpark =
        Effect("HitSpark", {"fx_spark", 6, Color::Hex(0xfff3b0), Color::Hex(0xff9a3c, 0), 2, 6, 0.35f});
    t->blockBreak = Effect(
        "BlockBreak", {"fx_debris", 12, Color::Hex(0xffd6e8), Color::Hex(0xb06ab3, 0), 3, 9, 0.5f, -14, 12});
    t->goldBreak = Effect("GoldBreak", {"fx_star", 14, Color::Hex(0xffe066), Color::Hex(0xffb300, 0), 3, 9,
                                        0.5f, -10, 18, Color::Hex(0xffe066)});
    t->boxBreak = Effect("BoxBreak", {"fx_star", 16, Color::Hex(0xc7f9ff), Color::Hex(0x6ee7f2, 0), 3, 8,
                                      0.55f, -6, 18, Color::Hex(0x9ff5ff)});
    t->batDeath = Effect("BatDeath", {"fx_smoke", 10, Color::Hex(0xd7b8ff), Color::Hex(0x6b3fa0, 0), 1, 4,
                                      0.7f, 2, 8, Color::Hex(0xc9a6ff)});
    t->springPop = Effect("SpringPop",
                          {"fx_ring", 3, Color::Hex(0xb8ffcf), Color::Hex(0x3ddc84, 0), 0.5f, 1.5f, 1.2f, 0});
    t->springHit =
        Effect("SpringHit", {"fx_star", 10, Color::Hex(0xfff3b0), Color::Hex(0x3ddc84, 0), 3, 7, 0.4f, -6});
    t->death = Effect("Death", {"fx_debris", 28, Color::Hex(0xffb199), Color::Hex(0xff3d3d, 0), 4, 12, 0.6f,
                                -10, 30, Color::Hex(0xff7a5c)});
    t->nova = {"Nova", [](SceneObject& root) {
                 root.SetLayer(Layer(root, "Nova"));
                 // Drawn 14 units across, twice the trigger's radius of 7, so the visible ring
                 // matches the area it sweeps.
                 auto& ring = kit::Draw(root, "fx_ring", {2 * T::kNovaRadius, 2 * T::kNovaRadius}, DO::kNova);
                 ring.color = Color::Hex(0x9ff5ff, 0.85f);
                 ring.additive = true;
                 auto& body = Body(root, BodyType::Dynamic, 1000, 0);
                 // The body is dynamic but frozen on every axis, so nothing it overlaps can shift
                 // or turn it.
                 body.SetConstraints(Constraints::FreezeAll);
                 root.AddComponent<CircleCollider2D>(T::kNovaRadius).SetTrigger(true);
                 root.AddComponent<Nova>();
                 root.AddComponent<AutoDeactivate>().lifetime = T::kNovaLifetime;
               }};

    t->coin = {"Coin", [](SceneObject& root) {
                 root.SetLayer(Layer(root, "Pickup"));
                 kit::Draw(root, "coin", {T::kCoinDrawSize, T::kCoinDrawSize}, DO::kCoin);
                 root.AddComponent<CircleCollider2D>(T::kCoinRadius).SetTrigger(true);
                 root.AddComponent<Coin>().moveSpeed = T::kCoinMoveSpeed;
               }};
    // A picture alone: without a collider or a Coin component it can't be collected, and
    // TakeFlyingCoins, which searches for Coin components, doesn't count it.
    t->flyingCoin = {"FlyingCoin", [](SceneObject& root) {
                       kit::Draw(root, "coin", {T::kCoinDrawSize, T::kCoinDrawSize}, DO::kFlyingCoin);
                     }};
    // The array's length sets how many looks exist: seven entries need the pictures ball_0 to
    // ball_6.
    for (int i = 0; i < static_cast<int>(t->bullets.size()); ++i) t->bullets[i] = Bullet(i);

    t->block = Breakable("Block", "block_plain", T::kBlockSize, &t->hitSpark, &t->blockBreak);
    t->blockMint = Breakable("BlockMint", "block_plain_2", T::kBlockSize, &t->hitSpark, &t->blockBreak);
    t->blockWide = Breakable("BlockWide", "block_wide", T::kWideBlockSize, &t->hitSpark, &t->blockBreak);
    t->blockSky = Breakable("BlockSky", "block_plain_3", T::kBlockSize, &t->hitSpark, &t->blockBreak);
    t->box = {"Box", [t](SceneObject& root) {
                SolidBlock(root, "box", T::kBoxSize);
                root.AddComponent<Box>().blastVFX = &t->boxBreak;
              }};
    t->spring = {"Spring", [t](SceneObject& root) {
                   SolidBlock(root, "spring", T::kSpringSize);
                   auto& s = root.AddComponent<Spring>();
                   s.hitVFX = &t->springHit;
                   s.blastVFX = &t->springPop;
                 }};
    // Shares the Obstacle component with the breakable blocks but has isDestroy off, and so is
    // given a hit spark and no blast effect.
    t->stone = {"Stone", [t](SceneObject& root) {
                  SolidBlock(root, "block_unbreakable", T::kBlockSize);
                  auto& o = root.AddComponent<Obstacle>();
                  o.isDestroy = false;
                  o.hitVFX = &t->hitSpark;
                }};
    t->steel = {"Steel", [t](SceneObject& root) {
                  SolidBlock(root, "steel", {T::kSteelSize, T::kSteelSize});
                  auto& body = Body(root, BodyType::Dynamic, T::kSteelMass, 0);
                  // While everything is frozen, the mass and the two drags below have no effect;
                  // they shape the motion only once the constraints are loosened.
                  body.SetConstraints(Constraints::FreezeAll);
                  body.SetLinearDrag(1.5f);
                  body.SetAngularDrag(1.5f);
                  root.AddComponent<Steel>().hitVFX = &t->hitSpark;
                }};
    t->baffle = {"Baffle", [](SceneObject& root) {
                   SolidBlock(root, "baffle", T::kBaffleSize);
                   // The collider sits on the root and turns with it, so a tilt other than 0 would
                   // slope the solid surface as well as the picture.
                   root.GetTransform().SetLocalEuler({0, 0, T::kBaffleTilt});
                   root.AddComponent<Baffle>();
                 }};
    t->gear = {"Gear", [t](SceneObject& root) {
                 root.SetTag("Trap");
                 root.SetLayer(Layer(root, "Trap"));
                 // The picture spins on a child of its own; the body only travels.
                 kit::Draw(kit::Child(root, "Look"), "gear",
                           {2 * T::kGearRadius + 0.2f, 2 * T::kGearRadius + 0.2f}, DO::kGear);
                 auto& body = Body(root, BodyType::Dynamic, T::kGearMass, 0);
                 // Off-centre hits must not turn the root, as the child picture would turn along
                 // with it and add to its own spin.
                 body.SetConstraints(Constraints::FreezeRotation);
                 // Solid, unlike the bat's trigger, so a gear blocks what it touches. The picture
                 // is 1.7 across against 1.5 here, leaving the outer 0.1 on each side harmless.
                 root.AddComponent<CircleCollider2D>(T::kGearRadius);
                 auto& g = root.AddComponent<Gear>();
                 g.moveSpeed = T::kGearSpeed;
                 g.rotateSpeed = T::kGearSpin;
                 g.blastVFX = &t->blockBreak;
                 g.coinTemplate = &t->coin;
               }};
    t->gold = {"Gold", [t](SceneObject& root) {
                 SolidBlock(root, "gold", T::kGoldSize);
                 auto& g = root.AddComponent<Gold>();
                 g.isDestroy = true;
                 g.hitVFX = &t->hitSpark;
                 g.blastVFX = &t->goldBreak;
                 g.coinTemplate = &t->coin;
               }};
    t->bat = {"Bat", [t](SceneObject& root) {
                root.SetTag("Trap");
                root.SetLayer(Layer(root, "Trap"));
                kit::Draw(root, "bat_0", {T::kBatDrawWidth, T::kBatDrawWidth * 0.75f}, DO::kBat);
                auto& animator = root.AddComponent<Animator>();
                animator.states.push_back({"", 0, {Sprite::Named("bat_0"), Sprite::Named("bat_1")}, 6});
                // A trigger, so a bat overlaps the character without pushing. It is 1.2 across,
                // narrower than the 1.7 picture, so the wing tips don't count as contact.
                root.AddComponent<CircleCollider2D>(0.6f).SetTrigger(true);
                auto& b = root.AddComponent<Bat>();
                b.speed = T::kBatSpeed;
                b.radius = T::kBatRadius;
                b.blastVFX = &t->batDeath;
              }};
    return t;
  }();
  return *made;
}

}  // namespace upshot
