#pragma once
// The settings panel: music, sound effects, vibration and ghost switches, and the language.
// Every change is stored at once and applied again from the store while "Main" loads. Its window
// and its switch knobs move on real time, so they work over a frozen game.

#include "foundation/base_panel.h"
#include "foundation/event_manager.h"
#include "foundation/events.h"
#include "platform/core/ref.h"
#include "platform/core/tween.h"
#include "platform/render/sprite.h"
#include "screens/ui_mrg.h"

#include <vector>

namespace upshot {

class RectTransform;
class UiButton;
class UiImage;

class UISettingPanel : public BasePanel,
                       public Tool::IEventListener<Tool::ClickVoiceDownEvent>,
                       public Tool::IEventListener<Tool::ClickAudioDownEvent>,
                       public Tool::IEventListener<Tool::ClickShockDownEvent> {
 public:
  static constexpr PanelSlot kSlot = PanelSlot::Setting;
  // Configured in the scene.
  Ref<SceneObject> win;
  Ref<UiButton> voiceBtn;  ///< music
  Ref<UiButton> audioBtn;  ///< sound effects
  Ref<UiButton> shockBtn;  ///< vibration
  Ref<UiButton> ghostBtn;  ///< ghosts drawn in a run
  Ref<RectTransform> voiceSwitch;  ///< the knobs, each with its UiImage
  Ref<RectTransform> audioSwitch;
  Ref<RectTransform> shockSwitch;
  Ref<RectTransform> ghostSwitch;
  std::vector<Sprite> switchImgList;  ///< 0: knob on, 1: knob off
  bool isVoice = false;
  bool isAudio = false;
  bool isShock = false;
  bool isGhost = true;
  int lanIndex = 0;  ///< the chosen LanguageType value
  std::vector<Ref<UiImage>> languageList;  ///< one button image per LanguageType, in value order
  std::vector<Sprite> selectedList;        ///< per language, its button's look when chosen
  std::vector<Sprite> unSelectedList;      ///< ... and when not

  struct Tuning {
    float knobOn = 38.53f;  ///< anchored x of a knob at "on"
    float knobOff = -38.53f;
    float knobSeconds = 0.5f;
  } tuning;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

  /// Pops the window in on real time.
  void Active() override;
  /// Pops the window out on real time; the panel switches off when it is gone.
  void UnActive() override;
  bool IsOpen() const override { return isOpen_ && Owner().ActiveInHierarchy(); }
  /// Applies every stored setting (the loading screen calls it, maybe while the panel is hidden).
  void InitSetting();
  /// A language button: `num` is its LanguageType value.
  void ChangeLanguage(int num);
  void OnEvent(const Tool::ClickVoiceDownEvent& e) override;
  void OnEvent(const Tool::ClickAudioDownEvent& e) override;
  void OnEvent(const Tool::ClickShockDownEvent& e) override;
  /// Each knob slides to its state; when it gets there, the knob's look changes and the
  /// switch is applied and stored.
  void VoiceStatus();
  void AudioStatus();
  void ShockStatus();
  void GhostStatus();

 private:
  /// What applying a switch does, once its knob has arrived.
  enum class Switch { Voice, Audio, Shock, Ghost };
  void SlideKnob(Switch which, const Ref<RectTransform>& knob, bool on);
  static void Apply(Switch which, bool on);
  /// The stored language, or the one in force when none (or none the game knows) is stored.
  static int StoredLanguage();
  void LanguageStatus();

  bool isOpen_ = false;
  Tween hiding_;  ///< a hide still running; showing again cancels it
};

}  // namespace upshot
