/*
 * Applies buffs by calling the player's methods and restarting the matching HUD timer, and floats
 * a tip for those a box gives. RandomBuff picks among five, or hands over to ShowBossBuff in a
 * boss scene; ShowBuff applies a given buff without a tip. Tips are reused scene objects:
 * ShowBuffTips moves one up, hides it at the end and keeps its tween in tipTweens_ under the same
 * index.
 */
#include "level/props_manager.h"

#include "level/level_support.h"
#include "level/ui_prop_item.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/rect_transform.h"
#include "run/game_manager.h"
#include "run/player.h"

#include <string>

namespace upshot {

namespace {

// The boss scene's tip list keeps the refill's tip where the ordinary list has the blast's.
constexpr int kBossRefillTip = 3;

void StartTimer(const Ref<UIPropItem>& item) {
  if (UIPropItem* timer = item.Get()) timer->PropItemInit();
}

}  // namespace

void PropsManager::RandomBuff() {
  if (GameManager::InBossScene()) {
    ShowBossBuff();
    return;
  }
  // The draw, 0 to 4, serves both as a BuffType value and as an index into buffTipsList, so the
  // enum's values and the order of the tips must stay in step.
  const int type = GetEngine().GetRandom().Range(0, 5);
  ShowBuff(static_cast<BuffType>(type));
  ShowBuffTips(type);
}

// A missing player does not stop the timers: magnet, jump and shield still start their icons.
void PropsManager::ShowBuff(BuffType buffType) {
  Player* player = LevelSupport::ScenePlayer();
  switch (buffType) {
    case BuffType::Magnetic:
      if (player) player->MagneticBuffStart();
      StartTimer(magneticBuff);
      break;
    case BuffType::Jump:
      if (player) player->JumpBuffStart();
      StartTimer(jumpBuff);
      break;
    case BuffType::Shield:
      if (player) player->ShieldStart();
      StartTimer(shieldBuff);
      break;
    case BuffType::Blast:
      if (player) player->BlastNova();
      break;
    case BuffType::Bullet:
      if (player) player->BulletRecovery();
      break;
  }
}

void PropsManager::ShowBossBuff() {
  // The boss arena has no room for jump boosts or novas: magnet, shield or a bullet refill.
  Player* player = LevelSupport::ScenePlayer();
  switch (GetEngine().GetRandom().Range(0, 3)) {
    case 0:
      if (player) player->MagneticBuffStart();
      StartTimer(magneticBuff);
      ShowBuffTips(static_cast<int>(BuffType::Magnetic));
      break;
    case 1:
      if (player) player->ShieldStart();
      StartTimer(shieldBuff);
      ShowBuffTips(static_cast<int>(BuffType::Shield));
      break;
    default:
      if (player) player->BulletRecovery();
      ShowBuffTips(kBossRefillTip);
      break;
  }
}

void PropsManager::OnFirstFrame() {
  tipTweens_.resize(buffTipsList.size());
  for (const Ref<SceneObject>& tip : buffTipsList)
    if (SceneObject* t = tip.Get())
      if (LocalizedText* text = t->GetComponentInChildren<LocalizedText>()) text->Refresh();
}

void PropsManager::ShowBuffTips(int value) {
  if (value < 0 || static_cast<size_t>(value) >= buffTipsList.size()) return;
  SceneObject* tip = buffTipsList[static_cast<size_t>(value)].Get();
  if (!tip) return;
  // A tip may be asked for before OnFirstFrame has sized this list. The resize must come before
  // the reference below is taken, because growing the vector would invalidate it.
  if (tipTweens_.size() < buffTipsList.size()) tipTweens_.resize(buffTipsList.size());
  Tween& running = tipTweens_[static_cast<size_t>(value)];
  running.Kill();  // a repeat starts the float again instead of being hidden by the old one

  // The callbacks outlive this call, so they hold Refs and look the object up at each use in case
  // it has gone.
  Ref<SceneObject> tipRef = tip;
  auto hide = [tipRef] {
    if (SceneObject* t = tipRef.Get()) t->SetActive(false);
  };
  // The previous float left the tip raised, so it goes back to its origin before it is shown.
  tip->GetTransform().SetLocalPosition({0, 0, 0});
  tip->SetActive(true);
  // A UI tip is placed by its rectangle; anything else by its transform.
  if (RectTransform* rect = tip->GetComponent<RectTransform>()) {
    rect->anchoredPosition = {0, 0};
    Ref<RectTransform> rectRef = rect;
    running = Tweens::To([rectRef] { return rectRef ? rectRef->anchoredPosition.y : 0.0f; },
                         [rectRef](float y) {
                           if (RectTransform* r = rectRef.Get()) r->anchoredPosition.y = y;
                         },
                         tuning.tipRise, tuning.tipSeconds)
                  .SetTarget(tip)
                  .OnComplete(hide);
  } else {
    running = Tweens::LocalMoveY(tip->GetTransform(), tuning.tipRise, tuning.tipSeconds).OnComplete(hide);
  }
}

}  // namespace upshot
