#pragma once
// Every tuning constant of the built-in pilot in one place. Frames are the backend's frames
// (1/60 s of real time), distances world units, angles degrees.

#include <cstdint>
#include <cstdlib>

namespace upshot::pilot_tuning {

// The screens around a run.
inline constexpr uint64_t kTapInterval = 30;  ///< frames between two taps, so each screen settles

// When to shoot.
inline constexpr uint64_t kHoldFrames = 4;     ///< frames the pointer stays down to aim
inline constexpr uint64_t kShotGap = 8;        ///< frames from a release to the next press at the least
// A person aims for most of a second and needs a moment to see where the last shot went; the
// balance of the levels is judged at that pace (UPSHOT_PILOT_HUMAN=1), the win-rate test keeps
// the quick pilot.
inline constexpr uint64_t kHumanHoldFrames = 60;  ///< frames a person keeps the finger down
inline constexpr uint64_t kHumanShotGap = 60;     ///< frames from a release to a person's next press
/// Whether the pilot plays at a person's pace; read once from UPSHOT_PILOT_HUMAN ("1" turns it on).
inline bool HumanPaced() {
  static const bool human = [] {
    const char* value = std::getenv("UPSHOT_PILOT_HUMAN");
    return value && value[0] == '1';
  }();
  return human;
}
/// Whether the pilot watches the advert that doubles a victory's coins, once per victory and when
/// one is ready, before it takes the next level; read once from UPSHOT_PILOT_DOUBLE ("1" turns it
/// on). Off, it goes straight on, as fast as a run of levels allows.
inline bool TakesDouble() {
  static const bool doubles = [] {
    const char* value = std::getenv("UPSHOT_PILOT_DOUBLE");
    return value && value[0] == '1';
  }();
  return doubles;
}
/// Whether the pilot spends its coins on upgrades between levels, as a player would: home after
/// a victory whenever a step is affordable, and the cheapest steps bought first; read once from
/// UPSHOT_PILOT_UPGRADES ("1" turns it on).
/// Whether the pilot plays today's climb (from the start screen's Daily button, again after each
/// finish) instead of the levels; read once from UPSHOT_PILOT_DAILY ("1" turns it on).
inline bool PlaysDaily() {
  static const bool plays = [] {
    const char* value = std::getenv("UPSHOT_PILOT_DAILY");
    return value && value[0] == '1';
  }();
  return plays;
}

inline bool BuysUpgrades() {
  static const bool buys = [] {
    const char* value = std::getenv("UPSHOT_PILOT_UPGRADES");
    return value && value[0] == '1';
  }();
  return buys;
}
/// Frames the pointer stays down to aim at the chosen pace.
inline uint64_t HoldFrames() { return HumanPaced() ? kHumanHoldFrames : kHoldFrames; }
/// Frames from a release to the next press at the least, at the chosen pace.
inline uint64_t ShotGap() { return HumanPaced() ? kHumanShotGap : kShotGap; }
inline constexpr float kApexSpeed = 0.4f;      ///< vertical speed at or below which a flight tops out
inline constexpr float kMagmaAlarm = 5;        ///< this close above the magma it fires at once ...
inline constexpr float kMagmaAlarmSpeed = 3;   ///< ... unless already rising faster than this
inline constexpr float kChaserAlarm = 4;     ///< a bat on the chase this close is shot at once
inline constexpr int kRestBullets = 2;         ///< with this few bullets it waits on a block ...
inline constexpr float kRestMargin = 12;       ///< ... while the magma is at least this far below
inline constexpr uint64_t kRestFrames = 10;    ///< standing still this long counts as resting
inline constexpr float kRestSpeed = 0.05f;     ///< slower than this counts as standing still
inline constexpr float kWorthwhile = 0.5f;     ///< a best shot scoring less waits for a better moment

// Where to aim.
inline constexpr float kRecoilLowest = 30;     ///< recoil directions tried, from +x counter-clockwise ...
inline constexpr float kRecoilHighest = 150;   ///< ... up to this ...
inline constexpr float kRecoilStep = 5;        ///< ... in these steps
/// How many directions that makes, counted by the same float steps the pilot takes.
inline constexpr int kRecoilDirections = [] {
  int n = 0;
  for (float a = kRecoilLowest; a <= kRecoilHighest + 1e-3f; a += kRecoilStep) ++n;
  return n;
}();
inline constexpr float kAimReach = 3.5f;       ///< the pointer's distance from the character
inline constexpr float kScreenMargin = 12;     ///< pixels the pointer keeps from the screen's edges
inline constexpr float kSurveyAbove = 14;      ///< objects further above than this are ignored ...
inline constexpr float kSurveyBelow = 10;      ///< ... and further below than this
inline constexpr float kBulletReach = 16;      ///< targets further off are left for later
inline constexpr float kClearanceReach = 6;    ///< open room above a flight's end counts up to this

// How the pilot predicts a flight and a shot.
inline constexpr float kFlightSeconds = 1.2f;    ///< how far ahead a flight is followed
inline constexpr float kFlightStep = 1.0f / 60;  ///< in steps of this
inline constexpr float kContactFriction = 0.4f;  ///< share of the speed into a surface lost along it
inline constexpr float kSlideDrop = 1.5f;        ///< a flight under a ceiling is followed until it drops this far
inline constexpr float kAimSlack = 0.2f;         ///< a shot must pass this far inside a target's edge

// Scores, in world units of height gained (a bullet is worth about one recoil's climb).
inline constexpr float kBulletWorth = 4;
inline constexpr float kGoldBonus = 1;         ///< coins on top of the bullet back
inline constexpr float kBoxBonus = 2;          ///< a buff on top of the bullet back
inline constexpr float kSpringBonus = 8;       ///< a spring throws the character up wherever it is
inline constexpr float kHazardKillBonus = 2;   ///< a gear or bat gone, on top of the bullet back
inline constexpr float kChaserBonus = 8;       ///< a bat on the chase gone, on top of that
inline constexpr float kBreakBonus = 0.5f;     ///< a block out of the way
inline constexpr float kHazardPenalty = 25;    ///< flying into a gear or a bat
inline constexpr float kTiltPenalty = 0.005f;  ///< per degree away from straight up
inline constexpr float kEdgeX = 6;             ///< flights ending further out than this ...
inline constexpr float kEdgePenalty = 0.5f;    ///< ... lose this per unit beyond it
inline constexpr float kClearanceWeight = 0.5f;  ///< per unit of open room above a flight's end

// The report of a run.
inline constexpr uint64_t kSettleFrames = 180;  ///< the magma's distance counts once the first jump is over

// The boss fight.
inline constexpr float kBossAimReach = 6;   ///< the pointer goes this far from the character toward the target
inline constexpr float kBossDodge = 5;      ///< a boss this close is shot at even while it cannot be hurt: the recoil flees it
inline constexpr float kTrapWatch = 4.5f;   ///< a trap this close is shot before the boss
inline constexpr float kDodgeToX = 6;       ///< the open room a dodge heads for: this far from the centre ...
inline constexpr float kDodgeToY = 6;       ///< ... at this height
inline constexpr uint64_t kBoxLookFrames = 60;  ///< frames the open box is looked at before a choice
inline constexpr uint64_t kAdvertWait = 600;  ///< frames an advert may take before the box is skipped
inline constexpr int kBossLowBullets = 3;   ///< with this few bullets left ...
inline constexpr float kBossSureRange = 9;  ///< ... only a boss this close is worth one

}  // namespace upshot::pilot_tuning
