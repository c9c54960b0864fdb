#include "services/back_manager.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/audio/audio_source.h"

namespace upshot {
namespace {

const std::string kClipFolder = "Audio/";
// The effects a run plays. They are decoded when a scene starts, so that none is decoded (and
// its samples allocated) by the frame of play that first plays it.
constexpr const char* kRunEffects[] = {"Active",   "Bat",          "Box",      "BulletBuff", "CollectCoin",
                                       "Death",    "Fail",         "FireBall", "FirstJump",  "HitSteel",
                                       "JumpBuff", "MagneticBuff", "Rise",     "ShieldBuff", "Steel",
                                       "Success",  "Task",         "UnActive", "Up"};

}  // namespace

AudioSource* BackManager::Source() {
  if (!_audioSource) _audioSource = Owner().GetComponent<AudioSource>();
  return _audioSource.Get();
}

void BackManager::InitControl() {
  _audioSource = Owner().GetComponent<AudioSource>();
  if (Prefs::Get(StoreKey::Voice) == 1)
    PlayAudio();
  else
    PauseAudio();
  isPlay = Prefs::Get(StoreKey::Audio) == 1;
  // The device keeps what it decoded: after the first scene these are lookups.
  for (const char* effect : kRunEffects) LoadAudioClip(clipPath_.assign(kClipFolder).append(effect));
}

void BackManager::PlayAudio() {
  AudioSource* source = Source();
  if (!source) return;
  source->SetClip(LoadAudioClip(kClipFolder + SceneName()));
  source->Play();
}

void BackManager::PauseAudio() {
  if (AudioSource* source = Source()) source->SetClip(nullptr);
}

void BackManager::ChangeMusic(const std::string& name, float volume) {
  AudioSource* source = Source();
  if (!source) return;
  const std::string path = kClipFolder + name;
  if (source->Clip() && source->Clip()->ResourcePath() == path) return;
  source->SetClip(LoadAudioClip(path));
  source->volume = volume;
  if (Prefs::Get(StoreKey::Voice) == 1) source->Play();
}

void BackManager::PlaySound(const std::string& sound, float voice) {
  if (!isPlay) return;
  // No cache here: the device keeps every decoded clip, so a lookup per call is cheap. The path
  // is built in a buffer that keeps its capacity, since coins play a sound many times a second.
  AudioSource* source = Source();
  if (!source) return;
  clipPath_.assign(kClipFolder).append(sound);
  source->PlayOneShot(LoadAudioClip(clipPath_), voice);
}

}  // namespace upshot
