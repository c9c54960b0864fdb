#pragma once
// The scene's audio manager: one audio source on its own object plays the scene's music and,
// as one-shots over it, every sound effect of the game. The "Voice" setting switches the music,
// the "Audio" setting the effects.

#include <string>

#include "foundation/singleton.h"
#include "platform/core/ref.h"

namespace upshot {

class AudioSource;

class BackManager : public Singleton<BackManager> {
 public:
  /// Sound effects are on. Follows the "Audio" setting: set on the first frame, and by the
  /// settings panel when the player flips the switch.
  bool isPlay = false;

  void OnFirstFrame() override { InitControl(); }

  /// Finds the audio source on this object, starts or silences the music by "Voice" and sets
  /// isPlay by "Audio".
  void InitControl();
  /// Starts the scene's music ("Audio/" + scene name) from its beginning. isPlay is untouched.
  void PlayAudio();
  /// Takes the clip off the audio source, which silences the music until the next PlayAudio.
  void PauseAudio();
  /// Switches the music to "Audio/" + `name` at `volume` (0..1), playing it if "Voice" is on;
  /// nothing at all when the clip in force already has that name.
  void ChangeMusic(const std::string& name, float volume);
  /// When effects are on, plays "Audio/" + `sound` once at `voice` (0..1) times the source's
  /// volume, over the music and any sound still playing.
  void PlaySound(const std::string& sound, float voice);

 private:
  /// The audio source, looked up on first need: an operation may come before the first frame.
  AudioSource* Source();

  Ref<AudioSource> _audioSource;
  std::string clipPath_;  ///< "Audio/" + a sound's name, reused by every call
};

}  // namespace upshot
