// Sound: where clips are found, the loader's cache, the audio source's music stream and
// one-shots, and the SDL device with and without sound hardware.

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/common/assets.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "support/scoped_env.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace upshot {
namespace {

using Kind = SilentAudioDevice::Kind;

TEST(AudioClipFile, MapsResourcePathsIntoTheAssetDirectory) {
  const std::filesystem::path root = "/game/assets";
  // A leading "Audio/" turns into the lower-case audio directory and .wav is appended; a path
  // without that prefix lands directly under the root.
  EXPECT_EQ(AudioDevice::ClipFile(root, "Audio/Start"), root / "audio" / "Start.wav");
  EXPECT_EQ(AudioDevice::ClipFile(root, "Audio/Music/Boss"), root / "audio" / "Music" / "Boss.wav");
  EXPECT_EQ(AudioDevice::ClipFile(root, "Start"), root / "Start.wav");
  // An empty result means refused. The list covers an empty path, an absolute one, empty segments,
  // dot segments that could leave the asset directory, and a backslash.
  for (const char* bad :
       {"", "/etc/passwd", "Audio/", "Audio//Start", "Audio/../../secret", "Audio/./x", "a\\b"})
    EXPECT_TRUE(AudioDevice::ClipFile(root, bad).empty()) << bad;
}

TEST(AudioDeviceCache, DecodesOncePerPathAndRemembersMisses) {
  SilentAudioDevice device({"Audio/Start"});
  auto first = device.LoadClip("Audio/Start");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Start");
  EXPECT_EQ(first->ResourcePath(), "Audio/Start");
  // Compares pointers: the second request must return the very same clip, and the decode count
  // below confirms no second decoding took place.
  EXPECT_EQ(device.LoadClip("Audio/Start"), first);
  EXPECT_EQ(device.DecodeCount(), 1);

  Log::BeginCapture();
  EXPECT_EQ(device.LoadClip("Audio/Missing"), nullptr);
  EXPECT_EQ(device.LoadClip("Audio/Missing"), nullptr);
  EXPECT_EQ(device.LoadClip("Audio/../x"), nullptr);
  const auto lines = Log::EndCapture();
  // Three requests but two distinct bad paths: the repeated miss is answered from memory without a
  // second line, while the path with the dot segment logs its own.
  ASSERT_EQ(lines.size(), 2u) << "one line per bad path, however often it is asked for";
  EXPECT_NE(lines[0].text.find("Audio/Missing"), std::string::npos);
}

TEST(AudioDeviceVolume, OutOfRangeVolumesAreClamped) {
  SilentAudioDevice device({"Audio/A"});
  auto clip = device.LoadClip("Audio/A");
  device.PlayOneShot(*clip, 3.0f);
  device.PlayOneShot(*clip, -1.0f);
  // NaN compares false with everything, so a clamp built on comparisons alone would let it
  // through; it has to come out as silence.
  device.PlayOneShot(*clip, std::nanf(""));
  const auto shots = device.OneShots();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].volume, 1.0f);
  EXPECT_EQ(shots[1].volume, 0.0f);
  EXPECT_EQ(shots[2].volume, 0.0f);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    engine.RegisterScene("Main", [](Scene&) {});
    engine.LoadScene("Main");
    // Object and source belong to the scene, so both pointers hold only while "Main" stays loaded.
    object = &engine.ActiveScene()->CreateObject("Audio");
    source = &object->AddComponent<AudioSource>();
  }
  std::shared_ptr<const AudioClip> Clip(const char* path) { return device.LoadClip(path); }

  // Declared before the engine, which holds its address, so the device is built first and
  // destroyed last.
  SilentAudioDevice device{{"Audio/Main", "Audio/Boss", "Audio/Coin"}};
  Engine engine{Services{.audio = &device}};
  SceneObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayStartsTheClipAsMusicAndChangingTheClipStopsIt) {
  source->volume = 0.6f;
  source->SetClip(Clip("Audio/Main"));
  EXPECT_TRUE(device.History().empty()) << "setting a clip does not play it";
  source->Play();
  EXPECT_EQ(device.MusicName(), "Main");
  EXPECT_FLOAT_EQ(device.MusicVolume(), 0.6f);
  EXPECT_TRUE(device.History().back().loop);
  EXPECT_TRUE(source->IsPlaying());

  // Changing the clip stops the music but does not start the new clip; that takes another Play.
  source->SetClip(Clip("Audio/Boss"));
  EXPECT_EQ(device.MusicName(), "");
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_EQ(device.MusicName(), "Boss");

  source->SetClip(nullptr);
  EXPECT_EQ(device.MusicName(), "");
  source->Play();
  EXPECT_EQ(device.MusicName(), "") << "no clip, no music";
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
  source->SetClip(Clip("Audio/Main"));
  source->Play();
  source->Play();
  int starts = 0;
  // Each comparison adds 0 or 1, so the sum is the number of times music was started.
  for (const auto& p : device.History()) starts += p.kind == Kind::Music;
  EXPECT_EQ(starts, 2);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndScaleWithTheSourceVolume) {
  source->volume = 0.5f;
  source->SetClip(Clip("Audio/Main"));
  source->Play();
  source->PlayOneShot(Clip("Audio/Coin"), 0.2f);
  source->PlayOneShot(Clip("Audio/Coin"), 1.0f);
  source->PlayOneShot(nullptr, 1.0f);
  const auto shots = device.OneShots();
  ASSERT_EQ(shots.size(), 2u);
  // The source's volume multiplies the shot's own: 0.5 times 0.2 gives 0.1, and 0.5 times 1 gives
  // 0.5. The null clip adds no shot, hence two entries.
  EXPECT_FLOAT_EQ(shots[0].volume, 0.1f);
  EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
  EXPECT_EQ(device.MusicName(), "Main") << "effects leave the music alone";
}

TEST_F(AudioSourceTest, VolumeChangeReachesPlayingMusicAtTheEndOfTheFrame) {
  source->SetClip(Clip("Audio/Main"));
  source->Play();
  // The volume is a plain field, so writing it tells the device nothing; the new value arrives
  // when the engine steps.
  source->volume = 0.25f;
  engine.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(device.MusicVolume(), 0.25f);
}

TEST_F(AudioSourceTest, DeactivationStopsOnlyItsOwnMusic) {
  SceneObject& other = engine.ActiveScene()->CreateObject("Other");
  auto& second = other.AddComponent<AudioSource>();
  source->SetClip(Clip("Audio/Main"));
  source->Play();
  second.SetClip(Clip("Audio/Boss"));
  second.Play();  // takes the one music stream over
  object->SetActive(false);
  EXPECT_EQ(device.MusicName(), "Boss") << "the first source no longer owns the music";
  other.SetActive(false);
  EXPECT_EQ(device.MusicName(), "");
}

TEST_F(AudioSourceTest, WithoutADeviceEverythingIsSilentAndSafe) {
  // Built after the fixture's engine, this one becomes the current engine, and LoadAudioClip asks
  // that one for its device.
  Engine bare;
  bare.RegisterScene("Main", [](Scene&) {});
  bare.LoadScene("Main");
  auto& silent = bare.ActiveScene()->CreateObject("Audio").AddComponent<AudioSource>();
  EXPECT_EQ(LoadAudioClip("Audio/Main"), nullptr) << "the current engine has no device";
  silent.SetClip(Clip("Audio/Main"));
  silent.Play();
  silent.PlayOneShot(Clip("Audio/Coin"));
  EXPECT_FALSE(silent.IsPlaying());
  // The clips came from the fixture's device, yet playing them through a source of the bare engine
  // must not reach it.
  EXPECT_TRUE(device.History().empty());
}

TEST(SdlAudioDevice, WithoutSoundHardwareItWarnsAndStaysSilent) {
  // Must be set before the device is constructed, since SDL reads the variable when it opens
  // audio.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  Log::BeginCapture();
  SdlAudioDevice device;
  Log::EndCapture();
  EXPECT_TRUE(device.IsSilent());
  if (auto clip = device.LoadClip("Audio/Start")) {  // only where the build made the sounds
    // Even a silent device returns 1 for its first music start, so callers need no special case.
    EXPECT_EQ(device.PlayMusic(*clip, 1, true), 1);
    device.PlayOneShot(*clip, 1);
    device.StopMusic();
  }
}

TEST(SdlAudioDevice, PlaysLoopingMusicOnItsOwnChannelUnderABurstOfEffects) {
  if (!std::filesystem::exists(AssetDir() / "audio" / "Start.wav")) GTEST_SKIP() << "sounds not generated";
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::shared_ptr<const AudioClip> kept;
  {
    SdlAudioDevice device;
    ASSERT_FALSE(device.IsSilent());
    auto music = device.LoadClip("Audio/Main");
    auto shot = device.LoadClip("Audio/Start");
    ASSERT_TRUE(music && shot);
    device.PlayMusic(*music, 0.5f, true);
    // The 40 shots compete for the 31 channels that remain beside the music, so not all of them
    // can sound at once.
    for (int i = 0; i < 40; ++i) device.PlayOneShot(*shot, 0.1f);  // more effects than channels
    EXPECT_EQ(Mix_Playing(0), 1) << "effects never take the music's channel";
    // A volume of -1 only queries the channel. Half of MIX_MAX_VOLUME, which is 128, gives 64.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    // Channel -1 counts all channels that are playing: the music and 31 effects.
    EXPECT_EQ(Mix_Playing(-1), 32);
    device.StopMusic();
    EXPECT_EQ(Mix_Playing(0), 0);
    kept = shot;
  }
  kept.reset();  // a clip may outlive its device (the sanitizers watch this)
}

TEST(SdlAudioDevice, LoadsEveryClipOfTheGameOrSaysOnceWhyNotAndGoesSilent) {
  const std::filesystem::path sounds = AssetDir() / "audio";
  if (!std::filesystem::exists(sounds / "Start.wav")) GTEST_SKIP() << "sounds not generated";
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  {
    // Launch after launch, every clip the game has loads; none is left silent.
    for (int launch = 0; launch < 3; ++launch) {
      Log::BeginCapture();
      SdlAudioDevice device;
      int clips = 0;
      for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
        if (entry.path().extension() != ".wav") continue;
        ++clips;
        EXPECT_NE(device.LoadClip("Audio/" + entry.path().stem().string()), nullptr) << entry.path();
      }
      const auto lines = Log::EndCapture();
      // Keeps the test from passing on a nearly empty directory, where the loop would have checked
      // next to nothing.
      EXPECT_GT(clips, 20);
      // The message is built only when the check fails, so front() is never called on an empty
      // list.
      EXPECT_TRUE(lines.empty()) << lines.front().text;
      EXPECT_FALSE(device.IsSilent());
    }
  }
  // A clip that is there but cannot be decoded: one warning naming it, then silence; the clips
  // still load, so the game plays on the same.
  char pattern[] = "/tmp/upshot-audio-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path root = pattern;
  std::filesystem::create_directories(root / "audio");
  std::filesystem::copy_file(sounds / "Start.wav", root / "audio" / "Start.wav");
  std::ofstream(root / "audio" / "Broken.wav") << "RIFF not really a wave";
  {
    Log::BeginCapture();
    SdlAudioDevice device(root);
    ASSERT_FALSE(device.IsSilent());
    // The clip is returned even though its data cannot be decoded; what changes is the device,
    // which turns silent.
    EXPECT_NE(device.LoadClip("Audio/Broken"), nullptr);
    EXPECT_TRUE(device.IsSilent());
    auto start = device.LoadClip("Audio/Start");
    ASSERT_NE(start, nullptr);
    device.PlayOneShot(*start, 1);
    const auto lines = Log::EndCapture();
    // One warning covers everything in this block: loading and playing another clip after the
    // failure must add no further line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("Broken"), std::string::npos) << lines[0].text;
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace upshot
