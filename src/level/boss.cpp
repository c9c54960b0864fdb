/*
 * Runs the fight as a cycle between an idle state, in which a bullet counts, and a busy one, in
 * which it does not. A bullet goes from OnCollisionBegin to SetHurt, which takes a point of health
 * and calls Busy; OnFrame then lets the timer run until Status makes the boss idle again. Anger
 * and death use the same cycle, so the fight ends in Status, not at the killing hit. Since isIdle
 * starts false, the boss cannot be hurt before its first recovery.
 */
#include "level/boss.h"

#include "foundation/common.h"
#include "foundation/pool_manager.h"
#include "foundation/store_keys.h"
#include "level/level_support.h"
#include "platform/core/engine.h"
#include "platform/core/tweens.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_slider.h"
#include "run/game_manager.h"
#include "run/player.h"

#include <climits>

#include <algorithm>

namespace upshot {

namespace {
constexpr const char* kStatusParameter = "Status_Int";

/// A uniform pick from `list`, or nullptr for an empty one.
const Template* Pick(const std::vector<const Template*>& list, Random& random) {
  const Template* const* picked = random.Pick(list);
  return picked ? *picked : nullptr;
}

/// `from` moved toward `to` by at most `step`, landing on `to` exactly once within reach.
Vec2 MoveTowards(Vec2 from, Vec2 to, float step) {
  const Vec2 gap = to - from;
  const float distance = gap.Length();
  if (distance <= step || distance <= 0) return to;
  return from + gap * (step / distance);
}
}  // namespace

// Level 10 gives 0 and level 40 gives 3; a level under 10 would give -1, which is held at 0
// because the result is used as an index.
int Boss::Tier(int level) { return level < 50 ? std::max(level / 10 - 1, 0) : kLastTier; }

int Boss::MaxHealth(int level) const {
  // In long long, so a damaged stored level cannot overflow the count.
  const long long hits = static_cast<long long>(level / 10) * tuning.healthPerDecade + tuning.healthBase;
  // With the default tuning, level 20 gives 2 * 5 + 5 = 15 hits. The lower bound of 1 also keeps
  // Hurt from dividing by zero.
  return static_cast<int>(std::clamp<long long>(hits, 1, INT_MAX));
}

int Boss::TrapCount() {
  const int level = GameManager::Level();
  if (level <= 10) return 1;
  if (level > 40) return 3;
  return 2;
}

void Boss::Init() {
  if (!animator) animator = Owner().GetComponent<Animator>();
  if (!spriteRenderer) spriteRenderer = Owner().GetComponent<SpriteRenderer>();
  // A scene that configures fewer looks than tiers shows its last one rather than none.
  const int tier = Tier(GameManager::Level());
  if (SpriteRenderer* r = spriteRenderer.Get(); r && !skinList.empty())
    r->sprite = skinList[static_cast<size_t>(std::min<int>(tier, static_cast<int>(skinList.size()) - 1))];
  if (Animator* a = animator.Get(); a && !animatorList.empty())
    a->states =
        animatorList[static_cast<size_t>(std::min<int>(tier, static_cast<int>(animatorList.size()) - 1))];
  trapCount = TrapCount();
  maxHealth_ = MaxHealth(GameManager::Level());
  health = maxHealth_;
  if (UiSlider* s = slider.Get()) s->SetValue(1);
}

void Boss::OnFrame() {
  if (!GameManager::InRun()) return;
  const float dt = GetEngine().Clock().DeltaTime();
  timer += dt;
  if (isFollow) {
    if (Player* player = LevelSupport::ScenePlayer()) {
      const Vec2 next =
          MoveTowards(GetTransform().Position().xy(), player->GetTransform().Position().xy(), moveSpeed * dt);
      GetTransform().SetPosition({next.x, next.y, 0});
    }
  } else {
    RandomMove();
  }
  if (!isIdle && timer >= tuning.recoverSeconds) Status();
}

void Boss::OnLateFrame() {
  const Vec3 p = GetTransform().Position();
  // With the default tuning the drawn roaming targets lie inside this box. One well outside it
  // would never be reached, as the boss is pulled back here after its move.
  const Vec3 kept{std::clamp(p.x, tuning.clampMin.x, tuning.clampMax.x),
                  std::clamp(p.y, tuning.clampMin.y, tuning.clampMax.y), 0};
  if (kept != p) GetTransform().SetPosition(kept);
}

void Boss::RandomMove() {
  const float step = moveSpeed * GetEngine().Clock().DeltaTime();
  const Vec2 next = MoveTowards(GetTransform().Position().xy(), targetPosition.xy(), step);
  GetTransform().SetPosition({next.x, next.y, 0});
  // Exact comparison works because MoveTowards returns the target itself on the last step.
  if (next == targetPosition.xy()) targetPosition = RandomPoint(tuning.roamMin.y);
}

Vec3 Boss::RandomPoint(float minY) {
  Random& random = GetEngine().GetRandom();
  return {random.Range(tuning.roamMin.x, tuning.roamMax.x), random.Range(minY, tuning.roamMax.y), 0};
}

void Boss::ChangeTarget() { targetPosition = RandomPoint(tuning.retargetMinY); }

void Boss::Status() {
  isIdle = true;
  if (SceneObject* icon = hurtIcon.Get()) icon->SetActive(false);
  SetIdle();
  // Comes before the death test, so a dying boss still leaves a drop, though no traps.
  RandomDropItem();
  ChangeTarget();
  if (isDeath) {
    Owner().SetActive(false);
    if (GameManager* gm = GameManager::Instance()) gm->BossEnd();
    return;
  }
  if (isAngry)
    for (int i = 0; i < trapCount; ++i) RandomTrap();
}

void Boss::SetIdle() { SetStatus(kIdle); }

void Boss::RandomDropItem() {
  const Template* tpl = Pick(dropItemList, GetEngine().GetRandom());
  if (!tpl) return;
  SceneObject* item = PoolManager::GetPreparedObject(tpl, GetTransform().Position());
  if (!item) return;
  // The landing spot is drawn from the roaming range: somewhere the character can reach.
  const Vec3 landing = RandomPoint(tuning.roamMin.y);
  Tweens::LocalJump(item->GetTransform(), landing, tuning.dropJumpHeight, 1, tuning.dropJumpSeconds);
}

void Boss::RandomTrap() {
  if (const Template* tpl = Pick(trapItemList, GetEngine().GetRandom()))
    PoolManager::GetPreparedObject(tpl, GetTransform().Position());
}

void Boss::OnCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.other;
  if (!other) return;
  if (other->CompareTag("Player")) {
    // Its death blow taken, the boss does no more harm: a touch in its last second must not
    // turn the victory into a defeat.
    if (!isDeath)
      if (Player* player = other->GetComponent<Player>()) player->SetHurt();
    ChangeTarget();
  } else if (other->CompareTag("Bullet")) {
    SetHurt();
  }
}

void Boss::SetHurt() {
  // Busy clears isIdle, so when two bullets land together only the first costs health.
  if (!isIdle) return;
  if (SceneObject* icon = hurtIcon.Get()) icon->SetActive(true);
  // Health is tested before this hit is taken off. At level 20, with 15 health, the first five
  // hits find 15 down to 11 and only hurt; the sixth finds 10 and angers the boss, and the
  // eleventh finds 5 and starts the chase.
  if (GameManager::Level() / 2 >= health) {
    SetAngry();
    if (health <= tuning.chaseFromHealth) isFollow = true;
  } else {
    SetStatus(kHurt);
    Busy();
  }
  // Comes last because a killing hit sets the death animation, which the hurt or angry value would
  // otherwise replace.
  Hurt();
}

void Boss::SetAngry() {
  isAngry = true;
  SetStatus(kAngry);
  Busy();
}

void Boss::Hurt() {
  LevelSupport::PlaySound("FireBall", 1);
  health -= 1;
  // In whole numbers 14 / 15 would be 0 and the bar would look empty after the first hit.
  if (UiSlider* s = slider.Get()) s->SetValue(static_cast<float>(health) / static_cast<float>(maxHealth_));
  if (health <= 0) SetDeath();
}

void Boss::SetDeath() {
  LevelSupport::PlaySound("Death", 1);
  isDeath = true;
  SetStatus(kDeath);
  Busy();
  // The task is counted at the killing hit, one recovery period before Status calls BossEnd.
  Common::AddProgress(StoreKey::BossTask, 1);
}

void Boss::SetStatus(int value) {
  if (Animator* a = animator.Get()) a->SetInteger(kStatusParameter, value);
}

void Boss::Busy() {
  // The timer keeps running while the boss is idle, so without this reset the recovery could be
  // over on the next frame.
  timer = 0;
  isIdle = false;
}

}  // namespace upshot
