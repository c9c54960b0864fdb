/*
 * Handles what is the same for every backend: path checking, the clip cache, volume clamping, and
 * the music's id and hold state. Public calls settle these first, then hand over to the virtual
 * hooks a device implements. LoadClip goes from the cache through ClipFile to Decode.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cctype>

#include "platform/common/assets.h"
#include "platform/common/log.h"

namespace upshot {
namespace {

/// A NaN or out-of-range volume from a caller's arithmetic must not reach the mixer.
float ClampVolume(float volume) { return volume >= 0 ? std::min(volume, 1.0f) : 0.0f; }

// The browser's page ships its sounds compressed; the desktop's are the synthesizer's own.
#ifdef __EMSCRIPTEN__
constexpr const char* kClipExtension = ".ogg";
#else
constexpr const char* kClipExtension = ".wav";
#endif

}  // namespace

std::filesystem::path AudioDevice::AssetRoot() const { return AssetDir(); }

std::filesystem::path AudioDevice::ClipFile(const std::filesystem::path& assetDir, std::string_view resourcePath) {
  if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.back() == '/') return {};
  std::filesystem::path file = assetDir;
  size_t start = 0;
  bool first = true;
  // "Audio/Start" has 11 characters: the first pass cuts at 5 and adds "audio", the second runs to
  // 11 and adds "Start" with the extension, and start = 12 ends the loop.
  while (start <= resourcePath.size()) {
    size_t slash = resourcePath.find('/', start);
    if (slash == std::string_view::npos) slash = resourcePath.size();
    std::string part(resourcePath.substr(start, slash - start));
    // An empty part comes from a doubled slash, as in "Audio//x".
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos) return {};
    // A path without a slash has no folder, so its only part keeps its case.
    if (first && slash != resourcePath.size())
      std::transform(part.begin(), part.end(), part.begin(), [](unsigned char c) { return std::tolower(c); });
    if (slash == resourcePath.size()) part += kClipExtension;
    file /= part;
    first = false;
    start = slash + 1;
  }
  return file;
}

std::shared_ptr<const AudioClip> AudioDevice::LoadClip(std::string_view resourcePath) {
  if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
  std::shared_ptr<const AudioClip> clip;
  const std::filesystem::path file = ClipFile(AssetRoot(), resourcePath);
  if (file.empty()) {
    Log::Warn("audio: \"{}\" is not a clip path", resourcePath);
  } else {
    std::string error;
    clip = Decode(resourcePath, file, &error);
    if (!clip) Log::Warn("audio: no clip \"{}\" ({}): {}", resourcePath, file.string(), error);
  }
  // A miss is cached too: a missing sound that plays many times a second is looked for once.
  cache_.emplace(std::string(resourcePath), clip);
  return clip;
}

int AudioDevice::PlayMusic(const AudioClip& clip, float volume, bool loop) {
  StartMusic(clip, ClampVolume(volume), loop);
  // The backend starts the new music running, so a hold already in force must be applied again
  // after StartMusic.
  if (musicPaused_) HoldMusic(true);
  // The counter survives StopMusic: after start 1 and a stop, the next start is 2, so a source
  // still keeping 1 cannot take that music for its own.
  musicId_ = ++lastMusicId_;
  return musicId_;
}

void AudioDevice::StopMusic() {
  // A clip that played to its end without looping keeps its id, so stopping it still reaches
  // HaltMusic.
  if (musicId_ == 0) return;
  HaltMusic();
  musicId_ = 0;
}

void AudioDevice::SetMusicPaused(bool paused) {
  if (paused == musicPaused_) return;
  musicPaused_ = paused;
  HoldMusic(paused);
}

void AudioDevice::SetMusicVolume(float volume) { ApplyMusicVolume(ClampVolume(volume)); }

void AudioDevice::PlayOneShot(const AudioClip& clip, float volume) { StartOneShot(clip, ClampVolume(volume)); }

}  // namespace upshot
