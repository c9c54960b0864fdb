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
inline constexpr std::string_view kBeginCoin = "Canvas/BeginPanel/Coin";
inline constexpr std::string_view kBeginCoinText = "Canvas/BeginPanel/Coin/Text";
inline constexpr std::string_view kBeginLogo = "Canvas/BeginPanel/Logo";
inline constexpr std::string_view kStoreButton = "Canvas/BeginPanel/StoreButton";
inline constexpr std::string_view kSignButton = "Canvas/BeginPanel/SignButton";
inline constexpr std::string_view kTaskButton = "Canvas/BeginPanel/TaskButton";
inline constexpr std::string_view kTaskTips = "Canvas/BeginPanel/TaskButton/Badge";
inline constexpr std::string_view kUpgradeButton = "Canvas/BeginPanel/UpgradeButton";
inline constexpr std::string_view kCoinOfferButton = "Canvas/BeginPanel/Coin/OfferButton";

// The loading screen, over the start screen until its bar is full.
inline constexpr std::string_view kLoadingPanel = "Canvas/LoadingPanel";
inline constexpr std::string_view kLoadingText = "Canvas/LoadingPanel/Bar/Percent";

// Pause and settings, over everything else.
inline constexpr std::string_view kPausePanel = "Canvas/PausePanel";
inline constexpr std::string_view kPauseWindow = "Canvas/PausePanel/Window";
inline constexpr std::string_view kResumeButton = "Canvas/PausePanel/Window/ResumeButton";
inline constexpr std::string_view kPauseSettingButton = "Canvas/PausePanel/Window/SettingButton";
inline constexpr std::string_view kSettingPanel = "Canvas/SettingPanel";
inline constexpr std::string_view kSettingWindow = "Canvas/SettingPanel/Window";
inline constexpr std::string_view kSettingClose = "Canvas/SettingPanel/Window/CloseButton";
inline constexpr std::string_view kVoiceSwitch = "Canvas/SettingPanel/Window/Music/Switch";
inline constexpr std::string_view kAudioSwitch = "Canvas/SettingPanel/Window/Sound/Switch";
inline constexpr std::string_view kShockSwitch = "Canvas/SettingPanel/Window/Vibration/Switch";
/// The language buttons, one per language in LanguageType order.
inline constexpr std::string_view kLanguageButtons[] = {
    "Canvas/SettingPanel/Window/Languages/English", "Canvas/SettingPanel/Window/Languages/Chinese",
    "Canvas/SettingPanel/Window/Languages/ChineseTraditional", "Canvas/SettingPanel/Window/Languages/Arabic"};

// The HUD.
inline constexpr std::string_view kHud = "Canvas/MainPanel";
inline constexpr std::string_view kFirstJump = "Canvas/MainPanel/FirstJump";
inline constexpr std::string_view kPauseButton = "Canvas/MainPanel/PauseButton";
inline constexpr std::string_view kMagnetTimer = "Canvas/MainPanel/MagnetTimer";
inline constexpr std::string_view kJumpTimer = "Canvas/MainPanel/JumpTimer";
inline constexpr std::string_view kShieldTimer = "Canvas/MainPanel/ShieldTimer";
inline constexpr std::string_view kBuffTips = "Canvas/MainPanel/Tips";  ///< one child per buff, in BuffType order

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

/// The object's own name: the last part of its path.
constexpr std::string_view Leaf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
/// Leaf as a name for a new object.
inline std::string LeafName(std::string_view path) { return std::string(Leaf(path)); }

}  // namespace upshot::ui_names
