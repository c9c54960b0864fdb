// Ghosts: the compact form and every way a handed file can be wrong, and a run recorded in the
// real "Main" scene drawn back on the next attempt where the character was.

#include "platform/common/byte_codec.h"
#include "platform/physics/physics_world.h"  // before the rig, which names the layers
#include "platform/system/plain_file.h"
#include "run/ghost_racer.h"
#include "run/ghost_recorder.h"
#include "run/ghost_run.h"
#include "run/ghost_share.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/main_scene_rig.h"

namespace upshot {
namespace {

/// A minute of play: hops under gravity, drifting side to side, up a level ~300 units high.
GhostRun Climb(GhostTarget target = {}) {
  // 3000 samples, 0.02 seconds apart, cover 60 seconds, while the finish time is 60.12. The time
  // therefore has to be carried by itself and cannot be worked out from the number of samples.
  GhostRun run;
  run.target = target;
  run.centiseconds = 6012;
  Vec2 p{0, 0}, v{0, 0};
  for (int i = 0; i < 3000; ++i) {
    // A new hop every 40 samples, or 0.8 seconds. The upward speed falls by 0.5 a sample from 14
    // to -6, so a hop rises, falls back and gains 3 units, giving the encoder steps of both signs.
    if (i % 40 == 0) v = {std::sin(static_cast<float>(i)) * 6, 14};
    v.y -= 25 * 0.02f;
    p = {p.x + v.x * 0.02f, p.y + v.y * 0.02f};
    run.positions.push_back(p);
  }
  return run;
}

TEST(GhostForm, RoundTripsToAHundredthOfAUnitInAFewKilobytes) {
  // The seed has its highest bit set, so a form that kept fewer than 64 bits, or treated them as
  // signed on the way, could change it.
  GhostRun far = Climb({GhostTarget::Kind::Daily, 0, 0x94ed8247d4572320ull});
  for (Vec2& p : far.positions) p.y += 399000;  // level 99999's height
  // The third run has no samples at all: it must survive the trip too, and the loop over positions
  // simply does not run for it.
  for (const GhostRun& run : {Climb(), far, GhostRun{}}) {
    const std::string bytes = ghost_form::Encode(run);
    EXPECT_LT(bytes.size(), 6000U) << "a minute's run stays a few kB";
    const GhostRead read = ghost_form::Decode(bytes);
    ASSERT_TRUE(read.run) << read.message;
    EXPECT_EQ(read.run->target, run.target);
    EXPECT_EQ(read.run->centiseconds, run.centiseconds);
    ASSERT_EQ(read.run->positions.size(), run.positions.size());
    for (size_t i = 0; i < run.positions.size(); ++i) {
      // The two tolerances differ because x stays small while y in the far run is near 400,000,
      // where neighbouring floats lie 0.03125 apart. A limit of 0.006 there would be finer than
      // the type can hold.
      ASSERT_NEAR(read.run->positions[i].x, run.positions[i].x, 0.006f) << i;
      ASSERT_NEAR(read.run->positions[i].y, run.positions[i].y, 0.04f) << i;  // float's step at 4e5
    }
    // The store's text and the link's fragment carry the same ghost.
    const GhostRead text = ghost_form::FromText(ghost_form::ToText(run));
    ASSERT_TRUE(text.run);
    EXPECT_EQ(text.run->positions.size(), run.positions.size());
    // Goes through the link and back to bytes, which must equal the encoder's output exactly, not
    // just decode to a similar run.
    const std::optional<std::string> carried = GhostShare::FragmentBytes(GhostShare::Fragment(run));
    ASSERT_TRUE(carried);
    EXPECT_EQ(*carried, bytes);
  }
}

TEST(GhostForm, APlaceBetweenSamplesLiesOnTheLineJoiningThem) {
  GhostRun run;
  // Samples are 0.02 seconds apart, so 0.01 is halfway from the first to the second, giving y = 1,
  // and 0.03 is halfway from the second to the third, giving x = 2. Times outside the run take the
  // nearest end, and an empty run gives the origin.
  run.positions = {{0, 0}, {1, 2}, {3, 2}};
  EXPECT_EQ(run.At(-1).x, 0);
  EXPECT_NEAR(run.At(0.01f).y, 1, 1e-5f);
  EXPECT_NEAR(run.At(0.03f).x, 2, 1e-5f);
  EXPECT_EQ(run.At(5).x, 3) << "after its end it stays where it finished";
  EXPECT_EQ(GhostRun{}.At(1).x, 0);
}

TEST(GhostForm, EveryWrongFileIsRefusedWithItsReason) {
  const GhostTarget level5{GhostTarget::Kind::Level, 5, 0};
  const GhostTarget today{GhostTarget::Kind::Daily, 0, 42};
  const std::string good = ghost_form::Encode(Climb(level5));
  const std::string daily = ghost_form::Encode(Climb(today));
  std::string newer = good;
  // Byte 8 follows the eight bytes of the name. The check at the end is not redone, yet the
  // expected answer is Newer and not Damaged, so the version has to be judged before the check.
  newer[8] = 2;
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  std::string badCrc = good;
  // The last byte belongs to the check itself, so here the contents are intact and the check is
  // wrong, the reverse of the flipped byte above.
  badCrc.back() ^= 1;
  // Signed again after the change: only the samples' own check can see it.
  auto resigned = [](std::string bytes) {
    // Drops the old four check bytes before computing the new ones over the rest; they go back on
    // lowest byte first, the order the decoder expects.
    bytes.resize(bytes.size() - 4);
    const uint32_t crc = byte_codec::Crc32(bytes);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((crc >> (8 * i)) & 0xff);
    return bytes;
  };
  std::string moreSamples = good;
  // The cast to uint8_t keeps the sum free of the sign of char: 255 becomes 256 and is stored as
  // 0.
  moreSamples[30] = static_cast<char>(static_cast<uint8_t>(moreSamples[30]) + 1);
  struct Case {
    const char* what;
    std::string bytes;
    GhostTarget expected;
    GhostProblem problem;
    // A part of the message, searched for anywhere in it, so the wording around it may change
    // without breaking the case.
    const char* says;
  };
  const std::vector<Case> cases = {
      {"nothing", "", level5, GhostProblem::NotAGhost, "not a ghost file"},
      {"a picture", "\x89PNG\r\n\x1a\n....", level5, GhostProblem::NotAGhost, "not a ghost file"},
      {"a script", R"([{"frame": 5, "tap": "Canvas"}])", level5, GhostProblem::NotAGhost, "not a ghost file"},
      {"only the name", good.substr(0, 8), level5, GhostProblem::Damaged, "damaged"},
      {"cut short", good.substr(0, good.size() - 9), level5, GhostProblem::Damaged, "damaged"},
      {"a byte changed", flipped, level5, GhostProblem::Damaged, "damaged"},
      {"its check changed", badCrc, level5, GhostProblem::Damaged, "damaged"},
      {"samples that do not add up", resigned(moreSamples), level5, GhostProblem::Damaged, "damaged"},
      {"a later version", newer, level5, GhostProblem::Newer, "newer version"},
      {"another level",
       good,
       {GhostTarget::Kind::Level, 7, 0},
       GhostProblem::OtherLevel,
       "raced level 5, and you are on level 7"},
      {"another day",
       daily,
       {GhostTarget::Kind::Daily, 0, 43},
       GhostProblem::OtherDay,
       "another day's climb"},
      {"a level's for a day", good, today, GhostProblem::OtherKind, "a level, not the daily climb"},
      {"a day's for a level", daily, level5, GhostProblem::OtherKind, "a daily climb, not a level"},
  };
  for (const Case& c : cases) {
    const GhostRead read = ghost_form::DecodeFor(c.bytes, c.expected);
    EXPECT_FALSE(read.run) << c.what;
    EXPECT_EQ(read.problem, c.problem) << c.what;
    EXPECT_NE(read.message.find(c.says), std::string::npos) << c.what << ": " << read.message;
  }
  // The same bytes that were refused above for another target pass with their own, so those
  // refusals were about the target and not the file.
  EXPECT_TRUE(ghost_form::DecodeFor(good, level5).run);
  EXPECT_TRUE(ghost_form::DecodeFor(daily, today).run);
  for (const char* text : {"", "not base64!", "QUJD="})
    EXPECT_EQ(ghost_form::FromText(text).problem, GhostProblem::Damaged) << text;
  // A fragment under another key and a ghost fragment with an unreadable value both give no bytes.
  EXPECT_FALSE(GhostShare::FragmentBytes("seed=4"));
  EXPECT_FALSE(GhostShare::FragmentBytes("ghost=%%%"));
}

TEST(ByteCodec, Base64OfEveryLengthAndBothAlphabets) {
  std::string bytes;
  // Lengths 0 to 6 include the three remainders of a division by 3, which decide how a base64 text
  // ends.
  for (int n = 0; n < 7; ++n) {
    for (bool url : {false, true}) {
      const std::string text = byte_codec::ToBase64(bytes, url);
      // The decoder is not told which alphabet was used, so it must accept both, with or without
      // padding.
      EXPECT_EQ(byte_codec::FromBase64(text), bytes) << n << url;
      EXPECT_EQ(text.find_first_of(url ? "+/=" : "-_"), std::string::npos) << text;
    }
    bytes += static_cast<char>(0xf0 + n);  // bytes above 127 take every sextet's high bits
  }
  // A lone character carries six bits, less than a byte, and padding may not stand before further
  // characters.
  EXPECT_FALSE(byte_codec::FromBase64("A"));
  EXPECT_FALSE(byte_codec::FromBase64("AB=C"));
  // The limit applies to the unpacked size: 5000 equal letters deflate to far less than 4000 bytes
  // and must still be refused.
  EXPECT_FALSE(byte_codec::Inflate(byte_codec::Deflate(std::string(5000, 'a')), 4000))
      << "data that would unpack past its limit is refused";
}

class GhostSceneTest : public MainSceneRig {
 protected:
  // Looks the component up at each call, because the tests load the scene again and a kept
  // reference would belong to the old one.
  GhostRecorder& Recorder() { return *engine.FindComponent<GhostRecorder>(); }
  GhostRacer& Racer() { return *engine.FindComponent<GhostRacer>(); }
};

TEST_F(GhostSceneTest, AFinishedRunIsDrawnBackOnTheNextAttemptWhereTheCharacterWas) {
  // This is static and outlives a scene, so a rival left by an earlier test would otherwise fly in
  // this one.
  GhostRacer::shared.reset();
  LoadMain();
  StartAttempt();
  // The character's place at the end of every frame, by the run's own clock.
  std::vector<std::pair<float, Vec2>> path;
  for (int i = 0; i < 90 && GameManager::InRun(); ++i) {
    Frame();
    const Vec3 p = P().GetTransform().Position();
    // Keyed by the recorder's clock and not by the frame's index, so places from two separate
    // loads can be matched by time.
    path.push_back({Recorder().Elapsed(), {p.x, p.y}});
  }
  ASSERT_GT(path.back().first, 1.0f);
  EXPECT_FALSE(Racer().OwnShown()) << "a first attempt has no ghost to race";
  Game().GameEnd();  // the finish line crossed
  const std::optional<GhostRun> kept = GhostRecorder::Stored("Ghost1");
  ASSERT_TRUE(kept) << "the finish kept its ghost in the victory's commit";
  EXPECT_EQ(kept->centiseconds, Recorder().Centiseconds());
  EXPECT_EQ(store.GetInt("MapLevel", 0), 2);

  // Level 1 again, in a fresh load of the scene: the ghost flies the same path.
  store.SetInt("MapLevel", 1);
  LoadMain();
  StartAttempt();
  // Frames whose time matches no recorded one are passed over, so the count proves that the
  // comparison took place and did not pass by finding nothing.
  int compared = 0;
  for (int i = 0; i < 90 && GameManager::InRun(); ++i) {
    Frame();
    const float t = Recorder().Elapsed();
    for (const auto& [when, where] : path)
      if (std::abs(when - t) < 1e-4f) {
        ASSERT_TRUE(Racer().OwnShown()) << t;
        EXPECT_NEAR(Racer().OwnAt().x, where.x, 0.01f) << t;
        EXPECT_NEAR(Racer().OwnAt().y, where.y, 0.01f) << t;
        ++compared;
      }
  }
  EXPECT_GT(compared, 40);
  // A slower finish keeps the faster ghost.
  Game().GameEnd();
  EXPECT_EQ(GhostRecorder::Stored("Ghost1")->centiseconds, kept->centiseconds);

  // The settings' switch takes the ghost away at once, and gives it back.
  store.SetInt("MapLevel", 1);
  LoadMain();
  StartAttempt();
  Frames(10);
  ASSERT_TRUE(Racer().OwnShown());
  // Written straight to the store with no reload and one frame to follow, so the switch has to be
  // noticed during the run.
  store.SetInt("Ghosts", 0);
  Frame();
  EXPECT_FALSE(Racer().OwnShown());
  store.SetInt("Ghosts", 1);
  Frame();
  EXPECT_TRUE(Racer().OwnShown());
}

TEST_F(GhostSceneTest, ASharedFileHoldsTheKeptGhostAndRacesAsAFriends) {
  GhostRacer::shared.reset();
  LoadMain();
  StartAttempt();
  Frames(60);
  Game().GameEnd();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "upshot-ghost-share-test";
  // Clears what an interrupted earlier run may have left, so the file found below was written by
  // this one.
  std::filesystem::remove_all(folder);
  GhostShare::folder = folder;
  const std::string said = GhostShare::ShareLevel(1);
  const std::filesystem::path file = folder / "upshot-level-1.ghost";
  EXPECT_NE(said.find(file.string()), std::string::npos) << said;
  const PlainFile written = ReadPlainFile(file, 1 << 20);
  ASSERT_EQ(written.status, PlainFile::Status::kRead);
  const GhostRead read = ghost_form::DecodeFor(written.bytes, {GhostTarget::Kind::Level, 1, 0});
  ASSERT_TRUE(read.run) << read.message;
  EXPECT_EQ(read.run->positions.size(), GhostRecorder::Stored("Ghost1")->positions.size());
  EXPECT_NE(GhostShare::ShareLevel(2).find("No ghost"), std::string::npos) << "level 2 was never finished";
  std::filesystem::remove_all(folder);

  // Raced as a friend's on level 1, beside the own one, on the same path.
  GhostShare::Race(read);
  // The finish above raised the level to 2, while both ghosts belong to level 1.
  store.SetInt("MapLevel", 1);
  LoadMain();
  StartAttempt();
  Frames(30);
  EXPECT_TRUE(Racer().RivalShown());
  EXPECT_TRUE(Racer().OwnShown());
  // Both ghosts come from the same recording, one through the store and one through the file, so
  // they must be at the same height at the same moment.
  EXPECT_NEAR(Racer().RivalAt().y, Racer().OwnAt().y, 1e-4f);
  EXPECT_EQ(Racer().RivalCentiseconds(), read.run->centiseconds);
  GhostRacer::shared.reset();
}

}  // namespace
}  // namespace upshot
