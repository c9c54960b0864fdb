#include "platform/audio/audio_source.h"

#include "platform/core/engine.h"

namespace upshot {

std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view resourcePath) {
  Engine* engine = Engine::Current();
  AudioDevice* device = engine ? engine->GetServices().audio : nullptr;
  return device ? device->LoadClip(resourcePath) : nullptr;
}

AudioDevice* AudioSource::Device() const { return GetEngine().GetServices().audio; }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  Stop();
  AudioDevice* device = Device();
  if (!device || !clip_) return;
  musicId_ = device->PlayMusic(*clip_, volume, loop);
  appliedVolume_ = volume;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  AudioDevice* device = Device();
  if (device && clip) device->PlayOneShot(*clip, volume * volumeScale);
}

bool AudioSource::IsPlaying() const {
  const AudioDevice* device = Device();
  return device && musicId_ != 0 && device->MusicId() == musicId_;
}

void AudioSource::Stop() {
  // Another source may have taken the music stream over since; its music is not ours to stop.
  if (IsPlaying()) Device()->StopMusic();
  musicId_ = 0;
}

void AudioSource::OnLateFrame() {
  if (volume == appliedVolume_ || !IsPlaying()) return;
  Device()->SetMusicVolume(volume);
  appliedVolume_ = volume;
}

// A source whose object leaves the game (a hidden object, an unloaded scene) falls silent.
void AudioSource::OnDisabled() { Stop(); }

}  // namespace upshot
