/*
 * Builds, once, the templates for what the boss lets fall and for the pointer to it off screen.
 * Each template pairs a name with a function that fits out the object it is handed. Drops and
 * traps share a pattern: a picture, a trigger circle, a behaviour component and a lifetime. The
 * boss scene pools them and gives the boss the same addresses.
 */
#include "scenes/boss_templates.h"

#include "foundation/auto_deactivate.h"
#include "level/boss_drop.h"
#include "level/boss_trap.h"
#include "platform/core/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/rect_transform.h"
#include "scenes/boss_tuning.h"
#include "scenes/draw_order.h"
#include "scenes/main_templates.h"
#include "scenes/scene_kit.h"

#include <string>

namespace upshot {
namespace {

namespace B = boss_tuning;
namespace DO = draw_order;

Template Drop(std::string name, std::string_view sprite, BossDrop::Kind kind) {
  // The lambda keeps a view of the sprite name, not a copy, so callers must pass text that
  // outlives the template, as the literals below do.
  return {std::move(name), [sprite, kind](SceneObject& root) {
            kit::Draw(root, sprite, {B::kDropDrawSize, B::kDropDrawSize}, DO::kBossDrop);
            // The circle is 1.1 across, just inside the 1.2 picture.
            root.AddComponent<CircleCollider2D>(B::kDropRadius).SetTrigger(true);
            auto& drop = root.AddComponent<BossDrop>();
            drop.kind = kind;
            drop.coins = B::kDropCoins;
            drop.blastVFX = &Templates().boxBreak;
            root.AddComponent<AutoDeactivate>().lifetime = B::kDropLifetime;
          }};
}

Template Trap(std::string name, std::string_view sprite) {
  return {std::move(name), [sprite](SceneObject& root) {
            root.SetTag("Trap");
            // The layer number is looked up by name from the engine that owns this object, when
            // the object is fitted out.
            root.SetLayer(root.GetEngine().Physics().NameToLayer("Trap"));
            kit::Draw(root, sprite, {B::kTrapDrawSize, B::kTrapDrawSize}, DO::kBossTrap);
            root.AddComponent<CircleCollider2D>(B::kTrapRadius).SetTrigger(true);
            auto& trap = root.AddComponent<BossTrap>();
            trap.fallSpeed = B::kTrapFall;
            trap.spinSpeed = B::kTrapSpin;
            trap.floorY = B::kFloorTop;
            trap.blastVFX = &Templates().batDeath;
            root.AddComponent<AutoDeactivate>().lifetime = B::kTrapLifetime;
          }};
}

}  // namespace

const BossTemplates& BossSceneTemplates() {
  // The initialiser runs on the first call only; later calls return the same object, so addresses
  // taken from it stay valid.
  static const BossTemplates* made = [] {
    auto* t = new BossTemplates();  // lives for the process: pools key copies by address
    t->heart = Drop("BossHeart", "boss_drop_heart", BossDrop::Kind::Health);
    t->bullets = Drop("BossBullets", "boss_drop_bullets", BossDrop::Kind::Bullets);
    t->coinBag = Drop("BossCoins", "boss_drop_coins", BossDrop::Kind::Coins);
    t->bomb = Trap("BossBomb", "boss_trap_bomb");
    t->spikes = Trap("BossSpikes", "boss_trap_spikes");
    t->arrow = {"BossArrow",
                [](SceneObject& root) {
                  // Placed by its screen point from the canvas's bottom-left corner.
                  auto& rect = root.AddComponent<RectTransform>();
                  rect.anchorMin = rect.anchorMax = {0, 0};
                  rect.sizeDelta = {110, 110};
                  // The picture points along +x; turned a quarter so that the arrow points up.
                  SceneObject& picture = kit::UiNode(root, "Picture", {{0.5f, 0.5f}, {}, {110, 110}});
                  // The turn is on the child, leaving the root's own rotation at zero: +x turned
                  // by 90 degrees becomes +y.
                  picture.GetTransform().SetLocalEuler({0, 0, 90});
                  kit::Picture(picture, "boss_arrow");
                },
                /*active=*/false};
    return t;
  }();
  return *made;
}

}  // namespace upshot
