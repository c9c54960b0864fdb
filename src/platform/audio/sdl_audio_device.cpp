// The SDL2_mixer side of AudioDevice.

#include "platform/audio/audio_device.h"
#include "platform/common/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <system_error>

namespace upshot {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;
// About 23 ms at 44.1 kHz: short enough that a shot's sound lands with its flash.
constexpr int kChunkSize = 1024;

/// A clip with its samples converted to the mixer's format. Without an open mixer it holds no
/// samples and plays as silence.
class SdlClip final : public AudioClip {
 public:
  SdlClip(std::string name, std::string path, Mix_Chunk* chunk)
      : AudioClip(std::move(name), std::move(path)), chunk_(chunk) {}
  // Freeing after the mixer closed is safe: SDL_mixer then only releases the memory.
  ~SdlClip() override {
    if (chunk_) Mix_FreeChunk(chunk_);
  }
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;
};

Mix_Chunk* ChunkOf(const AudioClip& clip) {
  const auto* sdl = dynamic_cast<const SdlClip*>(&clip);
  return sdl ? sdl->Chunk() : nullptr;
}

int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// SDL reads the processor's features and picks its sample converters lazily, the first time
// something needs them, with no lock. A thread of ours that touches SDL while the mixer decodes
// its first clip can make that pick find no converter at all ("No conversion from source format
// to float available"), and the clip fails to load. Reading the features and building one
// conversion here, on the main thread before any audio or worker thread runs, makes the pick
// once and for good.
void PickConvertersNow() {
  SDL_HasSSE2();
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, kFrequency);
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(std::filesystem::path assetRoot) : assetRoot_(std::move(assetRoot)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn("audio: no sound, SDL audio could not start: {}", SDL_GetError());
    return;
  }
  subsystem_ = true;
  PickConvertersNow();
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    Log::Warn("audio: no sound, the audio device could not be opened: {}", Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  // The music keeps its own channel, so that a burst of effects can never cut it off.
  Mix_ReserveChannels(1);
  Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kEffectGroup);
}

SdlAudioDevice::~SdlAudioDevice() {
  CloseMixer();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::CloseMixer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  open_ = false;
}

std::filesystem::path SdlAudioDevice::AssetRoot() const {
  return assetRoot_.empty() ? AudioDevice::AssetRoot() : assetRoot_;
}

std::shared_ptr<const AudioClip> SdlAudioDevice::Decode(std::string_view resourcePath,
                                                        const std::filesystem::path& file,
                                                        std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    *error = "no such file";
    return nullptr;
  }
  Mix_Chunk* chunk = nullptr;
  if (open_) {
    chunk = Mix_LoadWAV(file.c_str());
    // A failure that SDL's lazy setup caused once does not come back on a second try.
    if (!chunk) chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      // A game whose sounds load only in part plays some effects and not others, which reads as
      // a fault of the game. It goes silent instead, says why once, and plays on.
      Log::Warn("audio: no sound, \"{}\" could not be decoded: {}", resourcePath, Mix_GetError());
      CloseMixer();
    }
  }
  return std::make_shared<SdlClip>(ClipName(resourcePath), std::string(resourcePath), chunk);
}

void SdlAudioDevice::StartMusic(const AudioClip& clip, float volume, bool loop) {
  if (!open_) return;
  Mix_HaltChannel(kMusicChannel);
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return;
  // A looping chunk rather than Mix_Music: the mixer repeats the samples back to back, so a
  // loop written to be seamless stays seamless (the music decoders leave a gap at the seam).
  Mix_Volume(kMusicChannel, MixerVolume(volume));
  Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudioDevice::HaltMusic() {
  if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudioDevice::ApplyMusicVolume(float volume) {
  if (open_) Mix_Volume(kMusicChannel, MixerVolume(volume));
}

void SdlAudioDevice::HoldMusic(bool held) {
  if (!open_) return;
  if (held)
    Mix_Pause(kMusicChannel);
  else
    Mix_Resume(kMusicChannel);
}

void SdlAudioDevice::StartOneShot(const AudioClip& clip, float volume) {
  Mix_Chunk* chunk = open_ ? ChunkOf(clip) : nullptr;
  if (!chunk) return;
  // The volume is set on an idle channel before it starts, so the first samples are not heard
  // at the previous effect's volume. With every channel busy the oldest effect gives way.
  int channel = Mix_GroupAvailable(kEffectGroup);
  if (channel < 0) {
    channel = Mix_GroupOldest(kEffectGroup);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
  }
  Mix_Volume(channel, MixerVolume(volume));
  Mix_PlayChannel(channel, chunk, 0);
}

}  // namespace upshot
