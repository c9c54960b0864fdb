#pragma once
// The sound output: one music stream and any number of overlapping one-shot effects. Clips are
// read from the asset directory by resource path ("Audio/Start" is <assets>/audio/Start.wav),
// decoded once and shared. The SDL device plays them; the silent one (headless runs and tests)
// plays nothing and records what it was asked to play.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace upshot {

/// A decoded sound. Immutable and shared: every loader of the same path gets the same clip.
class AudioClip {
 public:
  AudioClip(std::string name, std::string resourcePath)
      : name_(std::move(name)), path_(std::move(resourcePath)) {}
  virtual ~AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The last part of the resource path ("Start" for "Audio/Start").
  const std::string& Name() const { return name_; }
  /// The path it was loaded by ("Audio/Start").
  const std::string& ResourcePath() const { return path_; }

 private:
  std::string name_;
  std::string path_;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// The clip at `resourcePath` ("Audio/Start" → <assets>/audio/Start.wav). Decoded on the first
  /// request and cached by path; nullptr for a clip that is missing or unreadable (logged once).
  /// The clip stays valid as long as someone holds it, even past the device.
  std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);
  /// How many paths LoadClip has looked up on disk (each once, found or not).
  size_t LookedUpClips() const { return cache_.size(); }

  /// Starts `clip` as the music from its beginning, replacing any music playing. `volume` is 0..1;
  /// `loop` repeats it seamlessly. Gives an id of this start (positive, increasing), which
  /// MusicId() reports until the music is stopped or replaced.
  int PlayMusic(const AudioClip& clip, float volume, bool loop);
  /// Stops the music; nothing happens when none plays.
  void StopMusic();
  /// Changes the volume (0..1) of the music playing now; the next PlayMusic sets its own.
  void SetMusicVolume(float volume);
  /// Holds the music where it is (the window is out of sight) or lets it go on from there.
  /// Music started while held stays held. Effects are not touched.
  void SetMusicPaused(bool paused);
  bool MusicPaused() const { return musicPaused_; }
  /// Plays `clip` once at `volume` (0..1), over the music and over every other effect playing.
  void PlayOneShot(const AudioClip& clip, float volume);
  /// The id PlayMusic gave for the music in force; 0 when none was started or it was stopped.
  int MusicId() const { return musicId_; }
  /// True when nothing can be heard (no sound hardware, or a device built to be silent).
  virtual bool IsSilent() const = 0;

  /// Where `resourcePath` lives on disk: the first part lowercased as the folder under
  /// `assetDir`, the rest as given, plus ".wav". Empty for a path that could escape the asset
  /// directory or names nothing ("", "/x", "Audio/../x", "Audio/").
  static std::filesystem::path ClipFile(const std::filesystem::path& assetDir, std::string_view resourcePath);

 protected:
  /// Reads the clip at `file`; nullptr (after saying why through `error`) when it cannot.
  virtual std::shared_ptr<const AudioClip> Decode(std::string_view resourcePath,
                                                  const std::filesystem::path& file, std::string* error) = 0;
  /// The asset directory the clips are read from.
  virtual std::filesystem::path AssetRoot() const;
  /// A clip's name: the last part of its resource path.
  static std::string ClipName(std::string_view resourcePath) {
    return std::string(resourcePath.substr(resourcePath.rfind('/') + 1));
  }

  // What the backend does; volumes arrive clamped to 0..1.
  virtual void StartMusic(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void HaltMusic() = 0;
  virtual void ApplyMusicVolume(float volume) = 0;
  virtual void StartOneShot(const AudioClip& clip, float volume) = 0;
  /// Holds or releases the music stream; a device without a stream has nothing to hold.
  virtual void HoldMusic(bool /*held*/) {}

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache_;  ///< misses cached as nullptr
  int musicId_ = 0;
  int lastMusicId_ = 0;
  bool musicPaused_ = false;
};

/// Sound through SDL2_mixer: 44.1 kHz stereo, one reserved channel for the music and 31 for
/// overlapping effects. When no audio device can be opened, or a clip that is there cannot be
/// decoded, it warns once and goes silent; the game goes on and clips still load (without sound
/// data) so that the game behaves the same.
class SdlAudioDevice final : public AudioDevice {
 public:
  /// Clips come from `assetRoot`/audio (default: the game's asset directory).
  explicit SdlAudioDevice(std::filesystem::path assetRoot = {});
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool IsSilent() const override { return !open_; }

 protected:
  std::shared_ptr<const AudioClip> Decode(std::string_view resourcePath, const std::filesystem::path& file,
                                          std::string* error) override;
  void StartMusic(const AudioClip& clip, float volume, bool loop) override;
  void HaltMusic() override;
  void ApplyMusicVolume(float volume) override;
  void StartOneShot(const AudioClip& clip, float volume) override;
  void HoldMusic(bool held) override;
  std::filesystem::path AssetRoot() const override;

 private:
  /// Stops every sound and closes the mixer: from then on the device is silent.
  void CloseMixer();

  std::filesystem::path assetRoot_;
  bool subsystem_ = false;  ///< SDL's audio subsystem was started here
  bool open_ = false;       ///< the mixer is open
};

/// Plays nothing; remembers every request so that tests (and state dumps) can check them.
class SilentAudioDevice final : public AudioDevice {
 public:
  enum class Kind { Music, OneShot, StopMusic };
  struct Played {
    Kind kind;
    std::string name;  ///< the clip's name ("Start"); empty for StopMusic
    float volume = 0;  ///< as played, 0..1
    bool loop = false;
  };

  /// Clips come from the asset directory's audio files, as on the real device.
  SilentAudioDevice();
  /// Clips are exactly these resource paths ("Audio/Main"); no file is read. For tests.
  explicit SilentAudioDevice(std::vector<std::string> knownClips);

  bool IsSilent() const override { return true; }

  /// The play and stop requests since construction or the last ClearPlayed, oldest first (at
  /// most the latest kHistoryLimit).
  static constexpr size_t kHistoryLimit = 4096;
  const std::vector<Played>& History() const { return history_; }
  /// The one-shots in History(), oldest first.
  std::vector<Played> OneShots() const;
  void ClearPlayed() { history_.clear(); }
  /// The clip name of the music in force; empty when none.
  const std::string& MusicName() const { return musicName_; }
  float MusicVolume() const { return musicVolume_; }
  /// How many clips were decoded (cache misses that found a clip).
  int DecodeCount() const { return decodes_; }

 protected:
  std::shared_ptr<const AudioClip> Decode(std::string_view resourcePath, const std::filesystem::path& file,
                                          std::string* error) override;
  void StartMusic(const AudioClip& clip, float volume, bool loop) override;
  void HaltMusic() override;
  void ApplyMusicVolume(float volume) override;
  void StartOneShot(const AudioClip& clip, float volume) override;

 private:
  void Record(Played played);

  bool fromFiles_ = true;
  std::vector<std::string> known_;
  std::vector<Played> history_;
  std::string musicName_;
  float musicVolume_ = 0;
  int decodes_ = 0;
};

}  // namespace upshot
