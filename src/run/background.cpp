/*
 * Shifts a material's texture with the player's position during a run, and tweens the ground
 * between two heights, switching it off or on once the move ends.
 */
#include "run/background.h"

#include "platform/core/engine.h"
#include "platform/core/tweens.h"
#include "platform/render/sprite_renderer.h"
#include "run/game_manager.h"
#include "run/player.h"

namespace upshot {

void Background::OnFirstFrame() {
  if (SceneObject* bg = Owner().FindChild("BG")) material = bg->GetComponent<SpriteRenderer>();
}

void Background::OnFrame() {
  if (!GameManager::InRun()) return;
  SpriteRenderer* r = material.Get();
  GameManager* gm = GameManager::Instance();
  Player* p = gm ? gm->player.Get() : nullptr;
  if (!r || !p) return;
  const Vec3 at = p->GetTransform().Position();
  // Taken from the absolute position, so nothing accumulates over frames: with the default
  // parallax of 0.1, a player at x = 30 gives an offset of 3.
  r->GetMaterial().mainTextureOffset = {tuning.parallax * at.x, tuning.parallax * at.y};
}

void Background::HideBottom() {
  SceneObject* b = bottom.Get();
  if (!b) return;
  // The callback runs only when the tween ends, so it resolves a Ref then instead of keeping the
  // raw pointer.
  Ref<SceneObject> ref(b);
  Tweens::MoveY(b->GetTransform(), tuning.hiddenY, tuning.seconds).OnComplete([ref] {
    if (SceneObject* o = ref.Get()) o->SetActive(false);
  });
}

void Background::ShowBottom() {
  SceneObject* b = bottom.Get();
  if (!b) return;
  Ref<SceneObject> ref(b);
  Ref<SpriteRenderer> renderer = material;
  Tweens::MoveY(b->GetTransform(), tuning.shownY, tuning.seconds).OnComplete([ref, renderer] {
    if (SpriteRenderer* r = renderer.Get()) r->GetMaterial().mainTextureOffset = {0, 0};
    if (SceneObject* o = ref.Get()) o->SetActive(true);
  });
}

}  // namespace upshot
