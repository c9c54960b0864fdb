#pragma once
// Lays out an ordinary level ahead of the climbing player: rows of blocks stacked upward from
// height 10, spawned in batches. Each batch holds one gold row; levels ending in 8 or 9 also
// bring enemies. Crossing the split line inside a batch asks for the next one; after the last
// batch the finish line stands above the top row. Everything comes from the pools and is
// remembered in tempList, so a whole level is put away in one pass.

#include "foundation/singleton.h"
#include "platform/common/random.h"
#include "platform/core/ref.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace upshot {

class SceneObject;
struct Template;

class ObstacleManager : public Singleton<ObstacleManager> {
 public:
  /// Every object spawned in the current level, in spawn order. An entry may be empty (a
  /// template without a pool) or point at an object that has since deactivated itself.
  std::vector<Ref<SceneObject>> tempList;
  // Configured in the scene. allList's order decides what levels 1 to 9 may meet (the first
  // five up to level 5, then one more per level); enemyList uses only its first template.
  std::vector<const Template*> allList;
  std::vector<const Template*> goldList;
  std::vector<const Template*> enemyList;
  Ref<SceneObject> splitLine;   ///< carries the SpawnSplit trigger
  Ref<SceneObject> finishLine;  ///< carries the FinishLine trigger

  int waveCount = 0;          ///< rows of the level not yet spawned
  float interval = 4;         ///< world units between consecutive rows (the scene sets it)
  float beginPositionY = 10;  ///< height of the row spawned last; 10 before the first row
  /// Length of the level as the height gauge measures it: the rows at this level's spacing and
  /// `gaugeExtra` (with rows 4 apart, 4 x waveCount + 12), so the gauge fills at the finish line
  /// whatever the spacing.
  float totalDistance = 0;

  struct Tuning {
    float startHeight = 10;       ///< base height of the opening gold row
    int extraRows = 10;           ///< rows of a level beyond its number
    int rowsPerBatch = 5;         ///< batch size while at least twice as many rows remain
    int gaugeExtra = 12;          ///< gauge units beyond the rows
    float finishAbove = 4;        ///< the finish line stands this far above the top row
    float rowJitter = 1.5f;       ///< each object's height varies by up to this much
    float enemyBelow = 3;         ///< enemies stand from this far below the batch's top row ...
    float enemyAbove = 4;         ///< ... to this far above it
    float fieldHalfWidth = 7.5f;  ///< rows span x in [-7.5, 7.5]
    // A level's row spacing (IntervalForLevel): `firstInterval` at level 1, closing up by
    // `intervalPerLevel` a level down to `leastInterval`, so a long level does not take a long
    // time. With `firstInterval` 0 the spacing stays the scene's `interval` at every level.
    float firstInterval = 0;
    float intervalPerLevel = 0;
    float leastInterval = 0;
    /// At most this many rows a level (0: every level has its number plus `extraRows`), and
    /// past the level that first reaches it one more every `mostRowsEvery` levels (0: never):
    /// a late level grows harder by its mix and only a little longer.
    int mostRows = 0;
    int mostRowsEvery = 0;
    /// The kinds' shares from level `fromLevel` on, up to the next mix's first level. Below
    /// the first mix every template of the level's range is as likely as any other.
    struct Mix {
      int fromLevel = 0;
      /// One weight per allList entry, in its order; an entry beyond the list weighs 0, and
      /// weights that add up to 0 mean every kind alike.
      std::vector<int> weights;
      int mostEnemies = 0;        ///< at most this many enemies a batch (0: the level's own count)
      float enemySpeedScale = 1;  ///< the bats' share of their chasing speed
    };
    std::vector<Mix> mixes;  ///< in rising order of fromLevel
  } tuning;

  /// Today's climb instead of level mapLevel: its rows, how many of allList's kinds they may
  /// draw, and the seed of its own random numbers, so its layout depends on the date alone
  /// (not on what else drew from the engine's numbers). Ordinary rows only, no enemies.
  struct DailyLayout {
    int rows = 11;
    int templates = 5;
    uint64_t seed = 0;
  };
  /// Set before the scene loads a daily climb, cleared for an ordinary level.
  static inline std::optional<DailyLayout> daily;

  /// The row spacing of `level` by the tuning's pace (the scene's `interval` without one).
  float IntervalForLevel(int level) const;
  /// The rows of `level`: its number plus `extraRows`, at most `mostRows` and its growth.
  int RowsForLevel(int level) const;
  /// The mix in force at `level`, or none below the first.
  const Tuning::Mix* MixForLevel(int level) const;

  /// Lays out the level on the scene's first frame.
  void OnFirstFrame() override;

  /// Puts the previous level away and lays out the start of level GameManager::Level().
  void Reload();
  /// Deactivates every object of tempList in order (empty entries are skipped), then empties
  /// it. Counters, split line and finish line stay as they are.
  void Clear();
  /// beginPositionY 10, waveCount mapLevel + 10, the spacing of the level and totalDistance.
  void Initialize();
  /// Spawns the next batch and moves the split line up, or places the finish line after the
  /// last batch. Does nothing once every row is out.
  void SpawnObstacle();
  /// One obstacle row at base height `positionY`: `count` objects (1 to 3; 0 or less draws it,
  /// above 3 spawns nothing), templates from allList by level.
  void SpawnObstacleByPosition(int count, float positionY);
  /// One gold row at base height `positionY`, templates from goldList; `count` as above.
  void SpawnGoldByPosition(int count, float positionY);
  /// The batch's enemies around its top row, on levels ending in 8 or 9 only.
  void SpawnEnemyByLevel();

 private:
  /// The obstacle kinds a row of `level` draws from: the leading `range` of allList, by the
  /// mix's weights when one is in force (none in a daily climb).
  struct Kinds {
    int range;
    const Tuning::Mix* mix;
  };
  Kinds KindsAt(int level) const;
  /// The shared row layout; `templateRange` is how many leading entries of `list` may be drawn,
  /// by `weights` when they are given.
  void SpawnRow(int count, float positionY, const std::vector<const Template*>& list, int templateRange,
                const std::vector<int>* weights = nullptr);
  /// A template index below `range`: uniform, or by `weights` (one draw either way).
  int DrawIndex(Random& random, int range, const std::vector<int>* weights);
  /// Grows the pools to what the level just initialized can want at once, so that its rows
  /// never make a copy in play: gold and enemies by their most per batch, each obstacle kind by
  /// its share of the rows with a margin of four standard deviations (a rarer draw still gets
  /// its copy, made then).
  void ReserveForLevel();
  /// Spawns `tpl` from its pool at `position` and remembers the result (even an empty one).
  void Spawn(const Template* tpl, float x, float y);
  /// The layout's random numbers: the daily climb's own stream, else the engine's.
  Random& Draws();

  Random dailyRandom_;
};

}  // namespace upshot
