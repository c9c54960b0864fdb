#pragma once
// The name paths of the UI objects that code outside the builders reaches: the scene's own
// wiring, scripted input and the tests tap or look them up by these. A builder names each
// object by the last part of its path, so a renamed object changes here and only here.

#include <string>
#include <string_view>

namespace upshot::ui_names {

inline constexpr std::string_view kCanvas = "Canvas";

// The start screen.
inline constexpr std::string_view kBeginPanel = "Canvas/BeginPanel";
inline constexpr std::string_view kPlayButton = "Canvas/BeginPanel/PlayButton";
inline constexpr std::string_view kSettingButton = "Canvas/BeginPanel/SettingButton";
// The coin counter belongs to the start screen but lies on the canvas itself: the victory
// settlement slides it back into view after the start screen has gone.
inline constexpr std::string_view kBeginCoin = "Canvas/Coin";
inline constexpr std::string_view kBeginCoinText = "Canvas/Coin/Text";
inline constexpr std::string_view kBeginLogo = "Canvas/BeginPanel/Logo";
inline constexpr std::string_view kStoreButton = "Canvas/BeginPanel/StoreButton";
inline constexpr std::string_view kSignButton = "Canvas/BeginPanel/SignButton";
inline constexpr std::string_view kTaskButton = "Canvas/BeginPanel/TaskButton";
inline constexpr std::string_view kTaskTips = "Canvas/BeginPanel/TaskButton/Badge";
inline constexpr std::string_view kUpgradeButton = "Canvas/BeginPanel/UpgradeButton";
inline constexpr std::string_view kCoinOfferButton = "Canvas/Coin/OfferButton";

// The loading screen, over the start screen until its bar is full.
inline constexpr std::string_view kLoadingPanel = "Canvas/LoadingPanel";
inline constexpr std::string_view kLoadingText = "Canvas/LoadingPanel/Bar/Percent";

// Pause and settings, over everything else.
inline constexpr std::string_view kPausePanel = "Canvas/PausePanel";
inline constexpr std::string_view kPauseWindow = "Canvas/PausePanel/Window";
inline constexpr std::string_view kResumeButton = "Canvas/PausePanel/Window/ResumeButton";
inline constexpr std::string_view kPauseSettingButton = "Canvas/PausePanel/Window/SettingButton";
inline constexpr std::string_view kResumeCountdown = "Canvas/ResumeCountdown";
inline constexpr std::string_view kSettingPanel = "Canvas/SettingPanel";
inline constexpr std::string_view kSettingWindow = "Canvas/SettingPanel/Window";
inline constexpr std::string_view kSettingClose = "Canvas/SettingPanel/Window/CloseButton";
inline constexpr std::string_view kVoiceSwitch = "Canvas/SettingPanel/Window/Music/Switch";
inline constexpr std::string_view kAudioSwitch = "Canvas/SettingPanel/Window/Sound/Switch";
inline constexpr std::string_view kShockSwitch = "Canvas/SettingPanel/Window/Vibration/Switch";
inline constexpr std::string_view kGhostSwitch = "Canvas/SettingPanel/Window/Ghosts/Switch";
/// The language buttons, one per language in LanguageType order.
inline constexpr std::string_view kLanguageButtons[] = {
    "Canvas/SettingPanel/Window/Languages/English", "Canvas/SettingPanel/Window/Languages/Chinese",
    "Canvas/SettingPanel/Window/Languages/ChineseTraditional", "Canvas/SettingPanel/Window/Languages/Arabic"};

// The HUD.
inline constexpr std::string_view kHud = "Canvas/MainPanel";
inline constexpr std::string_view kFirstJump = "Canvas/MainPanel/FirstJump";
inline constexpr std::string_view kPauseButton = "Canvas/MainPanel/PauseButton";
inline constexpr std::string_view kSlowTint = "Canvas/MainPanel/SlowTint";
inline constexpr std::string_view kHudBand = "Canvas/MainPanel/Band";
inline constexpr std::string_view kGuide = "Canvas/MainPanel/Guide";
inline constexpr std::string_view kGuideHint = "Canvas/MainPanel/Guide/Hint";
inline constexpr std::string_view kGuideSkip = "Canvas/MainPanel/Guide/SkipButton";
inline constexpr std::string_view kMagnetTimer = "Canvas/MainPanel/MagnetTimer";
inline constexpr std::string_view kJumpTimer = "Canvas/MainPanel/JumpTimer";
inline constexpr std::string_view kShieldTimer = "Canvas/MainPanel/ShieldTimer";
inline constexpr std::string_view kHeightText =
    "Canvas/MainPanel/HeightText";  ///< the height gauge's reading
inline constexpr std::string_view kBuffTips =
    "Canvas/MainPanel/Tips";  ///< one child per buff, in BuffType order

// The boss level.
inline constexpr std::string_view kBossBar = "Canvas/BossBar";
inline constexpr std::string_view kOpenBoxPanel = "Canvas/OpenBoxPanel";
inline constexpr std::string_view kOpenBoxWin = "Canvas/OpenBoxPanel/Win";
inline constexpr std::string_view kOpenBoxClaim = "Canvas/OpenBoxPanel/Win/ClaimButton";
inline constexpr std::string_view kOpenBoxCoinClaim = "Canvas/OpenBoxPanel/Win/CoinClaimButton";
inline constexpr std::string_view kOpenBoxSkip = "Canvas/OpenBoxPanel/Win/SkipButton";
inline constexpr std::string_view kOpenBoxCoinText = "Canvas/OpenBoxPanel/Win/CoinText";

// The daily sign-in: seven days Day0 .. Day6 under Days, and the box popup.
inline constexpr std::string_view kSignInPanel = "Canvas/SignInPanel";
inline constexpr std::string_view kSignInDays = "Canvas/SignInPanel/Win/Days";
inline constexpr std::string_view kSignInClose = "Canvas/SignInPanel/Win/CloseButton";
inline constexpr std::string_view kSignInTips = "Canvas/SignInPanel/Win/Tips";
inline constexpr std::string_view kSignInBox = "Canvas/SignInPanel/BoxPanel";
inline constexpr std::string_view kSignInBoxClaim = "Canvas/SignInPanel/BoxPanel/Bg/ClaimButton";

// The daily tasks: one entry per task under List, named after the task ("GoldTask"), each with a
// RewardButton.
inline constexpr std::string_view kTaskPanel = "Canvas/TaskPanel";
inline constexpr std::string_view kTaskList = "Canvas/TaskPanel/Win/List";
inline constexpr std::string_view kTaskClose = "Canvas/TaskPanel/Win/CloseButton";
inline constexpr std::string_view kTaskNone = "Canvas/TaskPanel/Win/NoTask";
inline constexpr std::string_view kTaskRewardButton = "RewardButton";

// The upgrades, opened in place on the start screen: one entry per upgrade under List, named
// after its store key ("Jump"), each with a Button.
inline constexpr std::string_view kUpgradePanel = "Canvas/BeginPanel/UpgradePanel";
inline constexpr std::string_view kUpgradeList = "Canvas/BeginPanel/UpgradePanel/List";
inline constexpr std::string_view kUpgradeBuyButton = "Button";
// The skin store. Its items are named by their store keys ("Skin0", "Ball3").
inline constexpr std::string_view kStorePanel = "Canvas/StorePanel";
inline constexpr std::string_view kStoreClose = "Canvas/StorePanel/Window/CloseButton";
inline constexpr std::string_view kStoreSkinTab = "Canvas/StorePanel/Window/SkinTab";
inline constexpr std::string_view kStoreBallTab = "Canvas/StorePanel/Window/BallTab";
inline constexpr std::string_view kStorePreview = "Canvas/StorePanel/Window/Preview";
inline constexpr std::string_view kStoreSkinList = "Canvas/StorePanel/Window/SkinList";
inline constexpr std::string_view kStoreBallList = "Canvas/StorePanel/Window/BallList";
// The parts of an item, below the item: "<list>/Skin2/" followed by one of these.
inline constexpr std::string_view kItemBuy = "Card/BuyButton";
inline constexpr std::string_view kItemSelect = "Card/SelectButton";
inline constexpr std::string_view kItemAd = "AdButton";

// The coins-for-advert offer.
inline constexpr std::string_view kViewAdPanel = "Canvas/ViewAdPanel";
inline constexpr std::string_view kViewAdWatch = "Canvas/ViewAdPanel/Window/WatchButton";
inline constexpr std::string_view kViewAdClose = "Canvas/ViewAdPanel/Window/CloseButton";
inline constexpr std::string_view kViewAdLimit = "Canvas/ViewAdPanel/Window/Limit";

// The victory settlement.
inline constexpr std::string_view kSuccessSettlePanel = "Canvas/SuccessSettlePanel";
inline constexpr std::string_view kSuccessWin = "Canvas/SuccessSettlePanel/Win";
inline constexpr std::string_view kSuccessDoubleButton = "Canvas/SuccessSettlePanel/Win/DoubleButton";
inline constexpr std::string_view kSuccessNextButton = "Canvas/SuccessSettlePanel/Win/NextButton";
inline constexpr std::string_view kSuccessHomeButton = "Canvas/SuccessSettlePanel/Win/HomeButton";
// Today's climb: its button under the play button, and its card.
inline constexpr std::string_view kDailyButton = "Canvas/BeginPanel/PlayButton/DailyButton";
inline constexpr std::string_view kDailyPanel = "Canvas/DailyPanel";
inline constexpr std::string_view kDailyWindow = "Canvas/DailyPanel/Window";
inline constexpr std::string_view kDailyClimb = "Canvas/DailyPanel/Window/ClimbButton";
inline constexpr std::string_view kDailyHome = "Canvas/DailyPanel/Window/HomeButton";
inline constexpr std::string_view kDailyWeek = "Canvas/DailyPanel/Window/Week";
inline constexpr std::string_view kDailyShareGhost = "Canvas/DailyPanel/Window/ShareGhostButton";
inline constexpr std::string_view kSuccessShareGhost = "Canvas/SuccessSettlePanel/Win/ShareGhostButton";

// The defeat settlement.
inline constexpr std::string_view kFailSettlePanel = "Canvas/FailSettlePanel";
inline constexpr std::string_view kFailWin = "Canvas/FailSettlePanel/Win";
inline constexpr std::string_view kFailReviveButton = "Canvas/FailSettlePanel/Win/ReviveButton";
inline constexpr std::string_view kFailRestartButton = "Canvas/FailSettlePanel/Win/RestartButton";
inline constexpr std::string_view kFailHomeButton = "Canvas/FailSettlePanel/Win/HomeButton";

/// The object's own name: the last part of its path.
constexpr std::string_view Leaf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
/// Leaf as a name for a new object.
inline std::string LeafName(std::string_view path) { return std::string(Leaf(path)); }

}  // namespace upshot::ui_names
