#pragma once
// The chapter's reward box, opened after a boss is beaten: the boss level's skin (revealed in
// the store at once) or, once every skin has been handed out, a coin prize that grows with the
// level; a skin the player already owns turns into the coin prize. An advert claims the prize
// outright; skipping closes the box without it. The victory settlement follows when the window
// has closed. The boss's win stored the box as owed (BossBoxLevel): the claim or the skip clears
// it, and a box left open when the game was quit opens again at the next start.

#include "foundation/prefs.h"
#include "foundation/singleton.h"
#include "foundation/store_items.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "screens/ui_mrg.h"

#include <vector>

namespace upshot {

class UiImage;
class UiLabel;
class UISuccessSettlePanel;

class UIOpenBoxPanel : public Singleton<UIOpenBoxPanel, BasePanel> {
 public:
  static constexpr PanelSlot kSlot = PanelSlot::OpenBox;
  // Configured in the scene.
  Ref<SceneObject> win;
  /// Skin pictures by skin index; index 0 is the starting skin, never in a box. Their count
  /// decides from which boss level on the box holds coins.
  std::vector<Sprite> skinSpriteList;
  Ref<UiImage> skin;           ///< the skin prize; grows to scale 1 from the scene's scale
  Ref<SceneObject> coin;       ///< the coin prize; grows to scale 1 from the scene's scale
  Ref<SceneObject> BG;         ///< the ray background, always turning
  int index = 0;               ///< the skin index of this box
  Ref<SceneObject> adBtn;      ///< advert button offered for a skin
  Ref<SceneObject> coinAdBtn;  ///< advert button offered for coins
  Ref<UiLabel> coinText;       ///< "+ " and the coin prize
  Ref<SceneObject> skipBtn;
  /// Shown when the box closes; a scene without it just closes the box.
  Ref<UISuccessSettlePanel> successSettlePanel;
  int rewardCoin = 0;  ///< the coin prize of this box
  int boxLevel = 0;    ///< the boss level this box is for (read in Init)

  struct Tuning {
    float growSeconds = 0.5f;  ///< the prize grows to full size
    float raysPerSecond = 10;  ///< degrees the rays turn per second of game time
    int coinsPerLevel = 50;    ///< coin prize = mapLevel * this + coinsBase
    int coinsBase = 1000;
  } tuning;

  /// Registers GetReward as the grant of the box's adverts; OnDestroyed drops it.
  void OnCreated() override;
  void OnDestroyed() override;
  void OnFirstFrame() override { Init(); }
  /// Turns the rays.
  void OnFrame() override;

  /// Pops the window in, on real time.
  void Active() override;
  /// Asks for a rewarded advert that claims the prize; nothing when none is ready.
  void ViewAd();
  /// The advert's reward (granted by the ad manager): unlocks the skin or pays the coins, then
  /// closes.
  void GetReward();
  /// Closes the box and then shows the victory settlement; once per showing.
  void UnActive() override;
  /// Chooses and shows the prize; runs once, when the panel first shows.
  void Init();

  /// Whether this box holds a skin (else coins): a skin of the list that the player does not
  /// own yet.
  bool IsSkinPrize() const;
  /// The boss level whose box is owed from an earlier game (0: none).
  static int OwedBoxLevel();
  /// This box's skin.
  StoreItem Prize() const;

 private:
  void ShowSettlement();
  /// The claim's writes: the box is no longer owed.
  static PrefsBatch Settled();
  bool isClosing_ = false;    ///< the window is closing: the settlement follows once
  bool isRewarded_ = false;   ///< the advert's prize is paid
  bool isSkinPrize_ = false;  ///< chosen in Init: what the box shows is what it pays
};

}  // namespace upshot
