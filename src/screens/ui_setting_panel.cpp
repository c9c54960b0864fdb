/*
 * Turns each switch or language choice into a new look, an effect and a stored value. A click on
 * the music, effects or vibration button travels as an event to OnEvent, which flips a flag; the
 * ghost button flips its own directly. The matching Status method then slides the knob, and only
 * on its arrival does Apply act and write the store. InitSetting sends the stored values down the
 * same path, while a language takes effect at once in LanguageStatus.
 */
#include "screens/ui_setting_panel.h"

#include "foundation/game_types.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "screens/panel_window.h"
#include "screens/rect_tweens.h"
#include "services/back_manager.h"
#include "services/localization.h"

namespace upshot {
namespace {

// Bounds both a button's choice and a stored value, so it has to match the number of LanguageType
// values: a higher one is refused or ignored.
constexpr int kLanguages = 4;

template <class Event>
void RaiseOnClick(const Ref<UiButton>& button) {
  if (UiButton* b = button.Get()) b->AddClickListener([] { Tool::EventManager::TriggerEvent(Event{}); });
}

// Only 1 counts as on; any other stored number reads as off.
bool StoredOn(const IntKey& key) { return Prefs::Get(key) == 1; }

}  // namespace

void UISettingPanel::OnCreated() {
  RaiseOnClick<Tool::ClickVoiceDownEvent>(voiceBtn);
  RaiseOnClick<Tool::ClickAudioDownEvent>(audioBtn);
  RaiseOnClick<Tool::ClickShockDownEvent>(shockBtn);
  // The ghost click skips the event manager, so it does not depend on OnEnabled; through the Ref
  // it does nothing once the panel is gone.
  Ref<UISettingPanel> self(this);
  if (UiButton* b = ghostBtn.Get())
    b->AddClickListener([self] {
      if (UISettingPanel* p = self.Get()) {
        p->isGhost = !p->isGhost;
        p->GhostStatus();
      }
    });
}

// The switches answer only while the panel is shown.
void UISettingPanel::OnEnabled() {
  Tool::EventRegister::EventStartListening<Tool::ClickVoiceDownEvent>(this);
  Tool::EventRegister::EventStartListening<Tool::ClickAudioDownEvent>(this);
  Tool::EventRegister::EventStartListening<Tool::ClickShockDownEvent>(this);
}

void UISettingPanel::OnDisabled() {
  Tool::EventRegister::EventStopListening<Tool::ClickVoiceDownEvent>(this);
  Tool::EventRegister::EventStopListening<Tool::ClickAudioDownEvent>(this);
  Tool::EventRegister::EventStopListening<Tool::ClickShockDownEvent>(this);
}

void UISettingPanel::OnFirstFrame() {
  lanIndex = StoredLanguage();
  LanguageStatus();
}

void UISettingPanel::Active() {
  isOpen_ = true;
  hiding_.Kill();
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::Setting());
}

void UISettingPanel::UnActive() {
  // IsOpen turns false here, while the window is still on its way out.
  isOpen_ = false;
  hiding_ = PanelWindow::Hide(Owner(), win.Get(), WindowStyle::Setting());
}

// The switches reach Apply only when their knobs arrive, 0.5 s later by default, or at once where
// a knob is missing; the language is applied before this returns.
void UISettingPanel::InitSetting() {
  isVoice = StoredOn(StoreKey::Voice);
  isAudio = StoredOn(StoreKey::Audio);
  isShock = StoredOn(StoreKey::Shock);
  isGhost = StoredOn(StoreKey::Ghosts);
  VoiceStatus();
  AudioStatus();
  ShockStatus();
  GhostStatus();
  lanIndex = StoredLanguage();
  LanguageStatus();
}

void UISettingPanel::ChangeLanguage(int num) {
  if (num < 0 || num >= kLanguages) return;  // a button configured with no language
  lanIndex = num;
  LanguageStatus();
}

void UISettingPanel::OnEvent(const Tool::ClickVoiceDownEvent&) {
  isVoice = !isVoice;
  VoiceStatus();
}

void UISettingPanel::OnEvent(const Tool::ClickAudioDownEvent&) {
  isAudio = !isAudio;
  AudioStatus();
}

void UISettingPanel::OnEvent(const Tool::ClickShockDownEvent&) {
  isShock = !isShock;
  ShockStatus();
}

void UISettingPanel::VoiceStatus() { SlideKnob(Switch::Voice, voiceSwitch, isVoice); }

void UISettingPanel::AudioStatus() { SlideKnob(Switch::Audio, audioSwitch, isAudio); }

void UISettingPanel::ShockStatus() { SlideKnob(Switch::Shock, shockSwitch, isShock); }

void UISettingPanel::GhostStatus() { SlideKnob(Switch::Ghost, ghostSwitch, isGhost); }

void UISettingPanel::SlideKnob(Switch which, const Ref<RectTransform>& knob, bool on) {
  // With too short a list the sprite is empty: the knob keeps its look and the switch still
  // applies.
  const size_t look = on ? 0 : 1;
  const Sprite sprite = look < switchImgList.size() ? switchImgList[look] : Sprite{};
  // Holds copies and no panel pointer, and Apply is static, so nothing here reaches into a panel
  // that went away during the slide.
  auto arrive = [which, on, knob, sprite] {
    if (RectTransform* k = knob.Get())
      if (auto* image = k->Owner().GetComponent<UiImage>(); image && sprite) image->sprite = sprite;
    Apply(which, on);
  };
  RectTransform* k = knob.Get();
  if (!k) {
    arrive();  // a switch without a knob still takes effect
    return;
  }
  RectTweens::AnchorPosX(*k, on ? tuning.knobOn : tuning.knobOff, tuning.knobSeconds)
      .SetIndependent()
      .OnComplete(std::move(arrive));
}

void UISettingPanel::Apply(Switch which, bool on) {
  // The store still holds the previous state here: the music restarts, and the effects come
  // back, only when a switch really goes from off to on.
  BackManager* audio = BackManager::Instance();
  switch (which) {
    case Switch::Voice:
      if (on) {
        if (Prefs::Get(StoreKey::Voice) == 0 && audio) audio->PlayAudio();
      } else if (audio) {
        audio->PauseAudio();
      }
      Prefs::SetInt(StoreKey::Voice, on ? 1 : 0);
      break;
    case Switch::Audio:
      // Turning on with 1 already stored leaves isPlay alone; turning off clears it whatever is
      // stored.
      if (audio && (!on || Prefs::Get(StoreKey::Audio) == 0)) audio->isPlay = on;
      Prefs::SetInt(StoreKey::Audio, on ? 1 : 0);
      break;
    case Switch::Shock:
      Prefs::SetInt(StoreKey::Shock, on ? 1 : 0);
      break;
    case Switch::Ghost:
      // Read at every frame of a run: a ghost goes or comes back at once.
      if (Prefs::Get(StoreKey::Ghosts) != (on ? 1 : 0)) Prefs::SetInt(StoreKey::Ghosts, on ? 1 : 0);
      break;
  }
}

int UISettingPanel::StoredLanguage() {
  if (Prefs::HasKey(StoreKey::Language)) {
    const int stored = Prefs::GetInt(StoreKey::Language, 0);
    if (stored >= 0 && stored < kLanguages) return stored;
  }
  return static_cast<int>(Localization::currentLanguage);
}

void UISettingPanel::LanguageStatus() {
  for (size_t i = 0; i < languageList.size(); ++i) {
    UiImage* image = languageList[i].Get();
    // Every button is redrawn, so the one chosen before loses its selected look without having to
    // be remembered.
    const std::vector<Sprite>& looks = static_cast<int>(i) == lanIndex ? selectedList : unSelectedList;
    if (image && i < looks.size()) image->sprite = looks[i];
  }
  const std::string_view name = ToString(static_cast<LanguageType>(lanIndex));
  if (Localization* language = Localization::Instance()) language->ChangeLanguage(std::string(name));
  // Also reached from OnFirstFrame, so the language in force gets stored even if the player never
  // picked one.
  Prefs::SetInt(StoreKey::Language, lanIndex);
}

}  // namespace upshot
