#pragma once
// The state of one run and its rules: whether a run is in play, the level, the bullets, the
// health and the coins caught. The scene's GameManager holds one; the character, the level
// content and the HUD read it and call its operations, and the scene's flow (scenes/) listens to
// its signals to show the panels. Nothing here draws or stores anything but the victory.

#include "platform/core/signal.h"

#include <functional>

namespace upshot {

class PrefsBatch;

enum class RunPhase {
  Ready,    ///< waiting for the first jump (the start screen, or the hint after a restart)
  Running,  ///< in play: the lava rises, the character can be hurt
  Winning,  ///< won and stored; still in play until the fly-out begins (the next tween update)
  Won,      ///< flying out; the settlement follows
  Lost,     ///< the character fell; the defeat settlement may revive it
};

class RunState {
 public:
  /// Levels in a chapter; the last of them is the boss level.
  static constexpr int kChapterLevels = 10;
  /// The highest level the game lays out: its rows still sit at heights that single-precision
  /// positions hold to a fraction of a unit.
  static constexpr int kMaxLevel = 99999;

  /// The game's one rule for a boss level: the last of each chapter.
  static bool IsBossLevel(int level) { return LevelInChapter(level) == 0; }
  /// 1..9 for the ordinary levels of a chapter, 0 for its boss level.
  static int LevelInChapter(int level) { return level % kChapterLevels; }
  /// A stored level number as the game can play it: below 1 is level 1, beyond kMaxLevel is
  /// kMaxLevel, with one warning line when it had to be moved.
  static int SoundLevel(int stored);
  /// The level after `level` (the last level is replayed).
  static int LevelAfter(int level);

  /// Where a won run's coins go with the rest of its outcome, in one store commit. The balance
  /// is kept above the run, so the scene's flow sets this; without it the outcome is stored
  /// without the coins.
  std::function<void(int coins, const PrefsBatch& with)> bank;
  /// The worth of the coins still homing in on the character, marked as counted (set by the
  /// scene's flow with bank): a win pays them with the run's.
  std::function<int()> takeFlyingCoins;

  /// Today's climb in place of the level (its flow, progression/daily_flow, sets this): a
  /// finish is banked as the day's, never raising the level nor owing a box.
  struct Daily {
    /// The run in play (and its retries) is today's climb.
    bool active = false;
    /// The level whose lava pace the climb takes: the same for every player that day.
    int paceLevel = 1;
  } daily;

  // Raised after the change, in the order the run goes.
  Signal<> started;          ///< Begin: the run is in play
  Signal<> won;              ///< Win: decided and stored
  Signal<> lost;             ///< Lose: the character fell
  Signal<> revived;          ///< Revive: back in play where it fell
  Signal<> bulletSpent;      ///< SpendBullet
  Signal<bool> bulletGiven;  ///< GiveBullet (all of them: true)
  Signal<> hurt;             ///< Hurt, before a fall it causes
  Signal<> healed;           ///< Heal (and Revive, SetMaxHealth)
  Signal<> bulletTimeBegan;  ///< BeginBulletTime
  Signal<> bulletTimeEnded;  ///< EndBulletTime

  RunPhase Phase() const { return phase_; }
  /// In play: running, or won and not yet flying out.
  bool Running() const { return phase_ == RunPhase::Running || phase_ == RunPhase::Winning; }

  /// The level in play, 1-based.
  int Level() const { return level_; }
  bool IsBossLevel() const { return IsBossLevel(level_); }
  int NextLevel() const { return LevelAfter(level_); }
  /// The level whose lava pace this run takes: its own, or the climb's.
  int PaceLevel() const { return daily.active ? daily.paceLevel : level_; }
  /// Reads the level from the store (made sound).
  void ReadLevel();
  /// Plays `level` from now on (made sound, not stored): for a scene built at a given level.
  void SetLevel(int level);
  /// The next level is the one in play (stored with the won run already; stored here only when
  /// it was not).
  void RaiseLevel();

  /// The first-jump hint dismissed (or the boss intro over): the run is in play.
  void Begin();
  /// The first jump of an attempt: no coins caught yet.
  void StartClimb();
  /// The finish reached: the coins still flying join the run's coins, and the next
  /// level, the run's coins and, after a boss, the box still owed go into the store in one
  /// commit. False (and nothing done) unless a run is in play and not won already: a second
  /// touch of the finish before the fly-out pays nothing twice.
  bool Win(bool boss);
  /// The fly-out of a won run begins: out of play.
  void FlyOut();
  /// The character fell: the run stops; its coins are not credited.
  void Lose();
  /// Back in play after a defeat, with full health; the coins caught are kept.
  void Revive();

  int Bullets() const { return bullets_; }
  int MaxBullets() const { return maxBullets_; }
  bool BulletsFull() const { return bullets_ >= maxBullets_; }
  /// The most bullets a run has; the bullets are filled to it.
  void SetMaxBullets(int max);
  /// Puts the bullets at `count` (within 0 and the maximum): a run set up part-way through.
  void SetBullets(int count);
  /// Aiming slows the game down while a gauge drains; the character leaves it when it fires,
  /// cancels or the gauge is empty.
  void BeginBulletTime() { bulletTimeBegan(); }
  void EndBulletTime() { bulletTimeEnded(); }
  /// One bullet fired (never below 0).
  void SpendBullet();
  /// One bullet back (never above the maximum), or all of them.
  void GiveBullet(bool all);

  int Health() const { return health_; }
  int MaxHealth() const { return maxHealth_; }
  /// The most health a run has; the health is filled to it.
  void SetMaxHealth(int max);
  /// Puts the health at `count` (within 0 and the maximum): a run set up part-way through.
  void SetHealth(int count);
  /// One health point lost. True when that was the last: the character falls (Lose follows
  /// from its fall, which the lava also causes).
  bool Hurt();
  /// One health point back (never above the maximum), or all of them.
  void Heal(bool all);

  /// The coins caught in this run.
  int Coins() const { return coins_; }
  /// Coins caught (saturating; nothing once the run's coins are banked).
  void AddCoins(int coins);
  /// The double's extra, paid apart from the win (saturating).
  void AddPaidCoins(int coins);

 private:
  RunPhase phase_ = RunPhase::Ready;
  int level_ = 1;
  int bullets_ = 0;
  int maxBullets_ = 0;
  int health_ = 0;
  int maxHealth_ = 0;
  int coins_ = 0;
  /// The run's coins were stored with its win: coins caught after it count no more, so that the
  /// settlement shows what was credited.
  bool coinsBanked_ = false;
};

}  // namespace upshot
