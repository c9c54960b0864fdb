// The silent side of AudioDevice: clips without samples, and a record of every request.

#include <algorithm>
#include <iterator>
#include <system_error>

#include "platform/audio/audio_device.h"

namespace upshot {

// The history takes its whole room at once, so that the sounds of play do not grow it.
SilentAudioDevice::SilentAudioDevice() { history_.reserve(kHistoryLimit); }

SilentAudioDevice::SilentAudioDevice(std::vector<std::string> knownClips)
    : fromFiles_(false), known_(std::move(knownClips)) {
  history_.reserve(kHistoryLimit);
}

std::vector<SilentAudioDevice::Played> SilentAudioDevice::OneShots() const {
  std::vector<Played> shots;
  std::copy_if(history_.begin(), history_.end(), std::back_inserter(shots),
               [](const Played& p) { return p.kind == Kind::OneShot; });
  return shots;
}

std::shared_ptr<const AudioClip> SilentAudioDevice::Decode(std::string_view resourcePath,
                                                           const std::filesystem::path& file, std::string* error) {
  // A headless run must find exactly the clips a windowed run finds, so the files are checked.
  std::error_code ec;
  const bool found = fromFiles_ ? std::filesystem::is_regular_file(file, ec)
                                : std::find(known_.begin(), known_.end(), resourcePath) != known_.end();
  if (!found) {
    *error = fromFiles_ ? "no such file" : "not among the test's clips";
    return nullptr;
  }
  ++decodes_;
  return std::make_shared<AudioClip>(ClipName(resourcePath), std::string(resourcePath));
}

void SilentAudioDevice::Record(Played played) {
  // A long headless run plays thousands of sounds: keep the recent ones, in a vector that stops
  // growing once it is full.
  if (history_.size() >= kHistoryLimit) history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 2);
  history_.push_back(std::move(played));
}

void SilentAudioDevice::StartMusic(const AudioClip& clip, float volume, bool loop) {
  Record({Kind::Music, clip.Name(), volume, loop});
  musicName_ = clip.Name();
  musicVolume_ = volume;
}

void SilentAudioDevice::HaltMusic() {
  Record({Kind::StopMusic, "", 0, false});
  musicName_.clear();
  musicVolume_ = 0;
}

void SilentAudioDevice::ApplyMusicVolume(float volume) { musicVolume_ = volume; }

void SilentAudioDevice::StartOneShot(const AudioClip& clip, float volume) {
  Record({Kind::OneShot, clip.Name(), volume, false});
}

}  // namespace upshot
