#pragma once
// An audio source on a scene object: one clip played as the music stream, and one-shot effects
// laid over it. It plays through the engine's audio device; without one it is silent.

#include <memory>
#include <string_view>

#include "platform/audio/audio_device.h"
#include "platform/core/component.h"

namespace upshot {

/// The clip at `resourcePath` ("Audio/Start") from the current engine's audio device; nullptr
/// when there is no engine or device, or no such clip. Cheap after the first call per path.
std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view resourcePath);

class AudioSource : public Component {
 public:
  /// 0..1; a one-shot plays at this times its own scale. A change reaches playing music at the
  /// end of the frame.
  float volume = 1;
  /// Whether Play() repeats the clip.
  bool loop = true;

  /// The clip Play() plays; nullptr = none, and the source is silent.
  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  /// Sets the clip. Changing it (removing it included) stops the music this source is playing.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  /// Plays the clip from its beginning as the music stream, replacing whatever music plays.
  /// Without a clip it only stops this source's music.
  void Play();
  /// Plays `clip` once at volume * `volumeScale`, overlapping the music and other effects;
  /// nothing for a null clip.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);
  /// Stops the music if it is this source's.
  void Stop();
  /// Whether the music in force was started by this source (and not stopped since).
  bool IsPlaying() const;

  void OnLateFrame() override;
  void OnDisabled() override;

 private:
  AudioDevice* Device() const;

  std::shared_ptr<const AudioClip> clip_;
  int musicId_ = 0;       ///< the device's id for the music this source started
  float appliedVolume_ = 1;
};

}  // namespace upshot
