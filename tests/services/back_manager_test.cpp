// The audio manager: the scene's music under the "Voice" switch and every sound effect under
// the "Audio" switch, checked against what the silent device was asked to play.

#include "services/back_manager.h"

#include "foundation/prefs.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/system/key_value_store.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scene_driver.h"

namespace upshot {
namespace {

using Kind = SilentAudioDevice::Kind;

// The base class receives a reference to an engine that is not built yet, so SceneDriver may keep
// it but must not use it until the members exist. The store and the device are declared before the
// engine that points at them, and so outlive it.
class BackManagerTest : public ::testing::Test, protected SceneDriver {
 protected:
  BackManagerTest() : SceneDriver(engine) {
    Log::BeginCapture();  // missing clips are said in the log; that is expected here
    // Both scenes share one builder, which runs at load time. A test can therefore still change
    // sourceVolume before Open.
    for (const char* scene : {"Main", "Boss"})
      engine.RegisterScene(scene, [this](Scene& s) {
        SceneObject& o = s.CreateObject("BackManager");
        o.AddComponent<AudioSource>().volume = sourceVolume;
        o.AddComponent<BackManager>();
      });
  }
  ~BackManagerTest() override { Log::EndCapture(); }
  /// Opens `scene` with the given switches stored and runs its first frame.
  BackManager& Open(const char* scene, int voice, int audio) {
    // The switches are stored before the load, so whatever the manager reads while it opens is
    // already this test's choice.
    store.SetInt("Voice", voice);
    store.SetInt("Audio", audio);
    engine.LoadScene(scene);
    Frame();
    return *BackManager::Instance();
  }
  // Each comparison adds 0 or 1, so one-shots in the same history are left out. ClearPlayed
  // empties that history and restarts the count.
  int MusicStarts() const {
    int n = 0;
    for (const auto& p : device.History()) n += p.kind == Kind::Music;
    return n;
  }

  float sourceVolume = 0.8f;
  MemoryStore store;
  // Only these five clips exist. Music and effects are asked for without the "Audio/" prefix, and
  // a name outside the list, such as "FireBall", stands for a missing file.
  SilentAudioDevice device{{"Audio/Main", "Audio/Boss", "Audio/Start", "Audio/CollectCoin", "Audio/Click"}};
  Engine engine{Services{.store = &store, .audio = &device}};
};

TEST_F(BackManagerTest, OpeningASceneStartsItsOwnMusicAndLoadingAnotherReplacesIt) {
  BackManager& manager = Open("Main", 1, 1);
  EXPECT_TRUE(manager.isPlay);
  EXPECT_EQ(device.MusicName(), "Main");
  EXPECT_FLOAT_EQ(device.MusicVolume(), sourceVolume);

  engine.LoadScene("Boss");
  Frame();
  EXPECT_EQ(device.MusicName(), "Boss");
  // One start for each scene: a restart of "Main" in its first frame would make this 3.
  EXPECT_EQ(MusicStarts(), 2);
}

TEST_F(BackManagerTest, ARunsEffectsAreDecodedWhenTheSceneOpensNotWhenFirstPlayed) {
  BackManager& manager = Open("Main", 1, 1);
  // The count is taken after the first frame, so lookups made while opening are in it and any
  // later lookup shows as a rise.
  const size_t opened = device.LookedUpClips();
  for (const char* effect : {"CollectCoin", "FireBall", "Steel", "HitSteel", "Bat", "Box", "Death", "Rise"})
    manager.PlaySound(effect, 1);
  EXPECT_EQ(device.LookedUpClips(), opened) << "every effect of a run was decoded at the opening";
  EXPECT_EQ(device.OneShots().size(), 1u) << "only the clips the device has play";
}

TEST_F(BackManagerTest, SoundsOffStaysOffWhenTheMusicComesBack) {
  BackManager& manager = Open("Main", 1, 0);
  // Music is on here and isPlay is still false, so the flag follows the "Audio" switch and not
  // "Voice".
  EXPECT_FALSE(manager.isPlay);
  manager.PlaySound("Start", 1);
  manager.PauseAudio();  // as a rewarded advert opens
  manager.PlayAudio();   // and closes
  manager.PlaySound("Click", 1);
  EXPECT_TRUE(device.OneShots().empty());
  EXPECT_EQ(device.MusicName(), "Main");
}

TEST_F(BackManagerTest, MusicOffAtOpeningStillPlaysEffects) {
  BackManager& manager = Open("Main", 0, 1);
  EXPECT_EQ(MusicStarts(), 0);
  EXPECT_EQ(device.MusicName(), "");
  manager.PlaySound("Start", 1);
  ASSERT_EQ(device.OneShots().size(), 1u);
  EXPECT_EQ(device.OneShots()[0].name, "Start");
}

TEST_F(BackManagerTest, ChangeMusicToTheClipInForceChangesNothing) {
  BackManager& manager = Open("Main", 1, 1);
  device.ClearPlayed();
  manager.ChangeMusic("Main", 0.2f);
  EXPECT_TRUE(device.History().empty());
  // The 0.2 passed with the clip already in force is dropped as well: the source keeps its 0.8.
  EXPECT_FLOAT_EQ(BackManager::Instance()->Owner().GetComponent<AudioSource>()->volume, sourceVolume);

  manager.ChangeMusic("Boss", 0.4f);
  EXPECT_EQ(device.MusicName(), "Boss");
  EXPECT_FLOAT_EQ(device.MusicVolume(), 0.4f);
}

TEST_F(BackManagerTest, ChangeMusicWithMusicOffSetsTheClipSilently) {
  BackManager& manager = Open("Main", 0, 1);
  manager.ChangeMusic("Boss", 0.4f);
  EXPECT_EQ(MusicStarts(), 0);
  // The clip is in place although nothing was started, so a repeat of "Boss" would now count as no
  // change.
  EXPECT_EQ(manager.Owner().GetComponent<AudioSource>()->Clip()->Name(), "Boss");

  manager.PauseAudio();  // no clip now: it counts as a different one
  // The switch is turned on with the scene still open, so the music below starts only if
  // ChangeMusic works from the stored value and not from one kept since the opening.
  store.SetInt("Voice", 1);
  manager.ChangeMusic("Boss", 0.4f);
  EXPECT_EQ(device.MusicName(), "Boss");
}

TEST_F(BackManagerTest, SoundsInOneFrameAllPlayAtTheirScaledVolumes) {
  BackManager& manager = Open("Main", 1, 1);
  manager.PlaySound("CollectCoin", 0.1f);
  manager.PlaySound("CollectCoin", 0.1f);
  manager.PlaySound("Click", 1);
  manager.PlaySound("NoSuchSound", 1);  // plays nothing, says nothing to the player
  const auto shots = device.OneShots();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[1].name, "CollectCoin");
  // The scale multiplies the source's volume: 0.1 * 0.8 gives 0.08, and the click at scale 1 plays
  // at 0.8.
  EXPECT_FLOAT_EQ(shots[1].volume, 0.1f * sourceVolume);
  EXPECT_FLOAT_EQ(shots[2].volume, sourceVolume);
  EXPECT_EQ(device.MusicName(), "Main");
  // The three are "Main", "CollectCoin" and "Click"; the second coin sound adds none.
  EXPECT_EQ(device.DecodeCount(), 3) << "the loader's cache decodes each clip once (music included)";
}

TEST_F(BackManagerTest, ASceneWithoutMusicIsSilentAndCallsBeforeTheFirstFrameAreSafe) {
  // The device has no "Audio/Quiet", so even with both switches on there is no music to start,
  // while effects still play.
  engine.RegisterScene("Quiet", [](Scene& s) {
    SceneObject& o = s.CreateObject("BackManager");
    o.AddComponent<AudioSource>();
    o.AddComponent<BackManager>().PlayAudio();  // before its first frame
  });
  BackManager& manager = Open("Quiet", 1, 1);
  EXPECT_EQ(MusicStarts(), 0);
  manager.PlaySound("Click", 1);
  EXPECT_EQ(device.OneShots().size(), 1u);
}

}  // namespace
}  // namespace upshot
