// The character's hits, death, revive and buffs.

#include "foundation/pool_manager.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "platform/core/tweens.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "run/game_manager.h"
#include "run/player.h"

namespace upshot {

void Player::SetHurt() {
  if (isInvincible) return;
  if (isProtected) {
    // The shield takes the whole hit: no health, no blinking.
    if (ParticleSystem* burst = shieldParticle.Get()) burst->Play();
    ShieldEnd();
    return;
  }
  SetAction(ActionType::Hurt, hurtList);
  // Where a phone would buzz: a gamepad rumbles, unless vibration is switched off.
  if (Prefs::Get(StoreKey::Shock) == 1) GetEngine().GetInput().GetControls().Rumble(0.6f, 0.25f);
  // Starts at once, so the character is already invulnerable when the health point goes (the
  // HUD flashes its warning as it goes).
  StartRoutine(DoBlinks());
  if (RunState* run = Run(); run && run->Hurt()) SetDeath();
}

Routine Player::DoBlinks() {
  isInvincible = true;
  Owner().SetLayer(invincibleLayer);
  const Wait step(tuning.blinkInterval);
  for (int flips = 0;;) {
    if (spriteRenderer) spriteRenderer->SetEnabled(!spriteRenderer->Enabled());
    co_await step;
    if (++flips >= tuning.blinkFlips) break;
  }
  if (spriteRenderer) spriteRenderer->SetEnabled(true);
  // A victory reached while blinking keeps the character out of harm's way on its flight out
  // of the level: a hit there would open the defeat over the victory.
  if (!GameManager::InRun()) co_return;
  isInvincible = false;
  Owner().SetLayer(playerLayer);
}

void Player::SetDeath() {
  // Killed with the finger down: the defeat, and a revive from it, are at full speed.
  if (isRotate) CancelAim();
  const Vec3 where = GetTransform().Position();
  Owner().SetActive(false);
  if (deathEffect) PoolManager::GetPreparedObject(deathEffect, where);
  // The scene's flow opens the defeat settlement.
  if (RunState* run = Run()) run->Lose();
}

void Player::Resurrect() {
  Transform& t = GetTransform();
  const Vec3 p = t.Position();
  t.SetPosition({p.x, p.y + tuning.reviveLift, p.z});
  if (spriteRenderer) spriteRenderer->SetEnabled(true);
  Owner().SetActive(true);
  JumpUp(tuning.reviveImpulse);
  // Back in play (the scene's flow shows every buff icon again), with full health.
  if (RunState* run = Run()) run->Revive();
  Owner().SetLayer(playerLayer);
  isInvincible = false;
  HideTrail();
  Play("Rise", 1);
}

void Player::MagneticBuffStart() {
  Play("MagneticBuff", 0.5f);
  ShowBuffIcon(static_cast<int>(BuffType::Magnetic));
  if (SceneObject* m = magnet.Get()) m->SetActive(true);
}

void Player::JumpBuffStart() {
  Play("JumpBuff", 0.5f);
  ShowBuffIcon(static_cast<int>(BuffType::Jump));
  addJumpForce = tuning.jumpBuffForce;
  ShowTrail();
}

void Player::ShieldStart() {
  Play("ShieldBuff", 0.5f);
  ShowBuffIcon(static_cast<int>(BuffType::Shield));
  if (SceneObject* s = shield.Get()) s->SetActive(true);
  isProtected = true;
}

void Player::BlastNova() {
  ShowBuffIcon(static_cast<int>(BuffType::Blast));
  if (blastEffect) PoolManager::GetPreparedObject(blastEffect, GetTransform().Position());
}

void Player::BulletRecovery() {
  Play("BulletBuff", 0.5f);
  ShowBuffIcon(static_cast<int>(BuffType::Bullet));
  if (RunState* run = Run()) run->GiveBullet(true);
}

void Player::MagneticBuffEnd() {
  if (SceneObject* m = magnet.Get()) m->SetActive(false);
}

void Player::JumpBuffEnd() {
  addJumpForce = 0;
  HideTrail();
}

void Player::ShieldEnd() {
  if (SceneObject* s = shield.Get()) s->SetActive(false);
  isProtected = false;
  // A shield used up early takes its HUD timer with it.
  shieldEnded();
}

void Player::BulletRecoveryTween() {
  SceneObject* marker = bulletAdd.Get();
  if (!marker) return;
  marker->SetActive(true);
  Ref<SceneObject> ref(marker);
  Tweens::LocalMoveY(marker->GetTransform(), tuning.bulletAddRise, tuning.bulletAddSeconds).OnComplete([ref] {
    if (SceneObject* m = ref.Get()) {
      m->SetActive(false);
      m->GetTransform().SetLocalPosition({0, 0, 0});
    }
  });
}

void Player::ShowBuffIcon(int index) {
  SpriteRenderer* icon = buffIcon.Get();
  if (!icon || index < 0 || static_cast<size_t>(index) >= buffIconList.size()) return;
  icon->sprite = buffIconList[index];
  Ref<SpriteRenderer> ref(icon);
  Tweens::Scale(icon->GetTransform(), 1, tuning.buffIconSeconds).OnComplete([ref] {
    if (SpriteRenderer* i = ref.Get()) i->GetTransform().SetLocalScale({0, 0, 0});
  });
}

void Player::ShowTrail() {
  if (SceneObject* t = trail.Get()) t->SetActive(true);
}

void Player::HideTrail() {
  if (SceneObject* t = trail.Get()) t->SetActive(false);
}

}  // namespace upshot
