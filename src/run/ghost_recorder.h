#pragma once
// Records the character's path while a run is played: one position every `sampleSeconds` of
// game time (bullet time slows the samples with the game, a pause stops them, a death holds
// them until the revive), into a buffer reserved when the run begins, so that play adds no
// allocation. A finish that beats the ghost kept for what was played replaces it in the
// finish's own store commit.

#include "foundation/singleton.h"
#include "run/ghost_run.h"

#include <optional>
#include <string>
#include <vector>

namespace upshot {

class PrefsBatch;

class GhostRecorder : public Singleton<GhostRecorder> {
 public:
  struct Tuning {
    float sampleSeconds = 0.02f;  ///< game time between samples (a physics step at full speed)
  } tuning;

  /// Today's climb in place of the level: its target and the store key of its ghost. Set by
  /// the climb's flow before its run begins and cleared for an ordinary level.
  struct Daily {
    uint64_t seed = 0;
    std::string key;
  };
  static inline std::optional<Daily> daily;

  /// The store key of a level's best ghost ("Ghost12").
  static std::string LevelKey(int level);
  /// What the run being played is: the daily climb when one is set, else GameManager's level.
  static GhostTarget CurrentTarget();
  /// The store key of the best ghost of what is being played.
  static std::string CurrentKey();
  /// The best ghost the store keeps under `key`; none when absent, emptied or unreadable.
  static std::optional<GhostRun> Stored(std::string_view key);

  /// The run's first jump: a fresh recording of the current target.
  void Begin();
  /// A finish: this run's ghost goes into `outcome` when no better one is kept. True when it
  /// did. The recording stops.
  bool KeepIfBest(PrefsBatch& outcome);
  /// The run's game time so far (what the ghosts are drawn at), seconds.
  float Elapsed() const { return elapsed_; }
  /// The run's time, rounded to hundredths of a second.
  int Centiseconds() const;
  bool Recording() const { return recording_; }
  /// Counts the recordings begun: a racer sees a new run by it.
  int Runs() const { return runs_; }
  const GhostTarget& Target() const { return target_; }
  /// The samples taken so far (valid until the next Begin).
  const std::vector<Vec2>& Samples() const { return samples_; }

  /// Room for the longest run kept, made with the scene rather than at the first jump.
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  /// The character's place for every sample due by now.
  void TakeSamples();

  std::vector<Vec2> samples_;
  GhostTarget target_;
  std::string key_;
  float elapsed_ = 0;
  float nextSample_ = 0;
  bool recording_ = false;
  int runs_ = 0;
};

}  // namespace upshot
