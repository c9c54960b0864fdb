/*
 * Builds a level as rows of pooled objects stacked upward, handed out a batch at a time. Reload
 * puts the last level away, derives row count and spacing, reserves pool copies, then lays the
 * opening gold row and the first batch; later SpawnObstacle calls continue from there. Between
 * batches the state is waveCount, the rows left, and beginPositionY, the height of the latest row.
 * Objects enter the level through Spawn, which records them in tempList for Clear. Rows draw their
 * numbers from Draws(), so a daily climb's rows follow its seed.
 */
#include "level/obstacle_manager.h"

#include "foundation/pool_manager.h"
#include "level/bat.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "run/game_manager.h"

#include <climits>

#include <algorithm>
#include <cmath>

namespace upshot {

void ObstacleManager::OnFirstFrame() { Reload(); }

// The order matters: ReserveForLevel reads the full waveCount that Initialize sets and
// SpawnObstacle then lowers, and spawning starts at the height Initialize resets. The opening gold
// row is extra and takes nothing from waveCount.
void ObstacleManager::Reload() {
  Clear();
  Initialize();
  ReserveForLevel();
  SpawnGoldByPosition(2, beginPositionY);
  SpawnObstacle();
  if (SceneObject* finish = finishLine.Get()) finish->SetActive(false);
}

void ObstacleManager::Clear() {
  for (const Ref<SceneObject>& spawned : tempList)
    if (SceneObject* object = spawned.Get()) object->SetActive(false);
  // The vector keeps its capacity, so the next level refills it without allocating unless it needs
  // more room.
  tempList.clear();
}

void ObstacleManager::Initialize() {
  beginPositionY = tuning.startHeight;
  // A damaged stored level (0 or below) still gets a playable level of the first size, and a
  // huge one cannot overflow the row count.
  const long long level = daily ? 1 : std::max(GameManager::Level(), 1);
  long long rows = RowsForLevel(static_cast<int>(std::min<long long>(level, INT_MAX / 8)));
  if (daily) {
    // Seeding on each Initialize restarts the stream, so a reload of the same daily climb draws
    // the same rows again.
    dailyRandom_.Seed(daily->seed);
    rows = std::max(daily->rows, 1);
  }
  rows = std::min<long long>(rows, INT_MAX / 8);
  waveCount = static_cast<int>(rows);
  interval = IntervalForLevel(static_cast<int>(level));
  // With the default tuning, level 3 has 13 rows 4 apart: 4 * 13 + 12 = 64. This must follow the
  // assignment of interval, or it would measure the previous spacing.
  totalDistance = interval * static_cast<float>(rows) + static_cast<float>(tuning.gaugeExtra);
}

// Works from firstInterval and not from the current interval, so reloads do not add up. With
// firstInterval 4, intervalPerLevel 0.1 and leastInterval 3, level 6 gets 4 - 0.5 = 3.5 and level
// 20 stops at 3.
float ObstacleManager::IntervalForLevel(int level) const {
  if (tuning.firstInterval <= 0) return interval;
  const float closed =
      tuning.firstInterval - tuning.intervalPerLevel * static_cast<float>(std::max(level - 1, 0));
  return std::max(closed, tuning.leastInterval);
}

int ObstacleManager::RowsForLevel(int level) const {
  const long long rows = static_cast<long long>(std::max(level, 1)) + tuning.extraRows;
  long long most = tuning.mostRows;
  // The cap itself grows with the rows beyond it. With mostRows 30, mostRowsEvery 5 and extraRows
  // 10, level 40 wants 50 rows; the cap becomes 30 + 20 / 5 = 34, so it gets 34.
  if (most > 0 && tuning.mostRowsEvery > 0)
    most += std::max<long long>(rows - most, 0) / tuning.mostRowsEvery;
  const long long capped = most > 0 ? std::min(rows, most) : rows;
  return static_cast<int>(std::clamp<long long>(capped, 1, INT_MAX / 8));
}

// The last match wins, which is why mixes must stay sorted by fromLevel. The result points into
// tuning.mixes, so don't keep it across a change to that vector.
const ObstacleManager::Tuning::Mix* ObstacleManager::MixForLevel(int level) const {
  const Tuning::Mix* found = nullptr;
  for (const Tuning::Mix& mix : tuning.mixes)
    if (mix.fromLevel <= level) found = &mix;
  return found;
}

void ObstacleManager::SpawnObstacle() {
  // After the last batch the split line is gone; a stray trigger must not lay out more rows.
  if (waveCount <= 0) return;
  // The last batch absorbs the remainder so that no short one is left over: with rowsPerBatch 5,
  // 11 rows go out as 5 and then 6.
  const int batch = waveCount < 2 * tuning.rowsPerBatch ? waveCount : tuning.rowsPerBatch;
  const int goldRow = Draws().Range(0, batch);
  for (int i = 0; i < batch; ++i) {
    beginPositionY += interval;
    if (i == goldRow)
      SpawnGoldByPosition(0, beginPositionY);
    else
      SpawnObstacleByPosition(0, beginPositionY);
  }
  waveCount -= batch;
  if (waveCount > 0) {
    if (SceneObject* split = splitLine.Get()) {
      // Half a batch below its top row. A first batch with rows at 14, 18, 22, 26 and 30 puts the
      // line at 30 - 4 * 5 * 0.5 = 20, so the next rows appear while part of this batch is still
      // ahead.
      split->GetTransform().SetPosition({0, beginPositionY - interval * static_cast<float>(batch) * 0.5f, 0});
      split->SetActive(true);
    }
  } else {
    if (SceneObject* finish = finishLine.Get()) {
      finish->GetTransform().SetPosition({0, beginPositionY + tuning.finishAbove, 0});
      finish->SetActive(true);
    }
    if (SceneObject* split = splitLine.Get()) split->SetActive(false);
  }
  // Comes after the loop because enemies are placed around beginPositionY, which is now the
  // batch's top row.
  SpawnEnemyByLevel();
}

// Level 3 draws from the first 5 kinds, level 7 from the first 7, level 10 and up from the whole
// list. An empty allList gives range 0, which SpawnRow reports.
ObstacleManager::Kinds ObstacleManager::KindsAt(int level) const {
  const int size = static_cast<int>(allList.size());
  Kinds kinds{size, daily ? nullptr : MixForLevel(level)};
  if (daily)
    kinds.range = std::min(std::max(daily->templates, 1), size);
  else if (level < 10)
    kinds.range = std::min(std::max(level, 5), size);
  return kinds;
}

void ObstacleManager::SpawnObstacleByPosition(int count, float positionY) {
  const Kinds kinds = KindsAt(GameManager::Level());
  SpawnRow(count, positionY, allList, kinds.range, kinds.mix ? &kinds.mix->weights : nullptr);
}

void ObstacleManager::SpawnGoldByPosition(int count, float positionY) {
  SpawnRow(count, positionY, goldList, static_cast<int>(goldList.size()));
}

void ObstacleManager::SpawnEnemyByLevel() {
  const int level = GameManager::Level();
  if (daily || level < 8 || RunState::LevelInChapter(level) < 8) return;
  if (enemyList.empty()) {
    Log::Error("ObstacleManager: level {} wants enemies but enemyList is empty", level);
    return;
  }
  Random& random = GetEngine().GetRandom();
  // Below level 20 this is 0 and one enemy comes without a draw; level 48 gives 2, so one or two
  // come. A mix can only lower the number.
  const int most = level / 20;
  int enemies = most == 0 ? 1 : random.Range(1, most + 1);
  const Tuning::Mix* mix = MixForLevel(level);
  if (mix && mix->mostEnemies > 0) enemies = std::min(enemies, mix->mostEnemies);
  const float half = tuning.fieldHalfWidth;
  const float speedScale = mix ? mix->enemySpeedScale : 1;
  for (int i = 0; i < enemies; ++i) {
    const float x = random.Range(-half, half);
    const float offset = random.Range(-tuning.enemyBelow, tuning.enemyAbove);
    Spawn(enemyList.front(), x, beginPositionY + offset);
    // Every spawn sets it, so a pooled bat never keeps another level's pace.
    if (SceneObject* spawned = tempList.back().Get())
      if (Bat* bat = spawned->GetComponent<Bat>()) bat->speedScale = speedScale;
  }
}

void ObstacleManager::SpawnRow(int count, float positionY, const std::vector<const Template*>& list,
                               int templateRange, const std::vector<int>* weights) {
  Random& random = Draws();
  if (count <= 0) count = random.Range(1, 4);
  struct Span {
    float min, max;
  };
  const float half = tuning.fieldHalfWidth;
  // Left to right; the middle of three keeps clear of its neighbours.
  static constexpr float kThreeInner = 4.5f, kThreeMiddle = 3.3f;
  Span spans[3];
  int objects = 0;
  switch (count) {
    // Neighbours' centres stay at least 4.5 - 3.3 = 1.2 apart in x.
    case 3:
      spans[0] = {-half, -kThreeInner};
      spans[1] = {-kThreeMiddle, kThreeMiddle};
      spans[2] = {kThreeInner, half};
      objects = 3;
      break;
    case 2:
      spans[0] = {-half, 0};
      spans[1] = {0, half};
      objects = 2;
      break;
    case 1:
      spans[0] = {-half, half};
      objects = 1;
      break;
    default:
      return;
  }
  if (templateRange <= 0) {
    Log::Error("ObstacleManager: a row at height {} has no templates to draw from", positionY);
    return;
  }
  for (int i = 0; i < objects; ++i) {
    // Keep these draws in this order and in separate statements: a daily layout depends on the
    // sequence, and C++ does not fix the order in which call arguments are evaluated.
    const int index = DrawIndex(random, templateRange, weights);
    const float x = random.Range(spans[i].min, spans[i].max);
    const float offset = random.Range(-tuning.rowJitter, tuning.rowJitter);
    Spawn(list[static_cast<size_t>(index)], x, positionY + offset);
  }
}

void ObstacleManager::ReserveForLevel() {
  const int rows = std::max(waveCount, 0);
  const int perBatch = std::max(tuning.rowsPerBatch, 1);
  int batches = 0;
  // Repeats SpawnObstacle's split without spawning and must change with it. 13 rows make 2
  // batches, 5 and 8; each gives one row to gold, leaving 11 obstacle rows.
  for (int left = rows; left > 0; ++batches) left -= left < 2 * perBatch ? left : perBatch;
  const int obstacleRows = rows - batches;
  const int level = GameManager::Level();

  // A row holds one to three objects alike: two on average, three at most.
  constexpr double kMeanPerRow = 2, kMostPerRow = 3, kSigmas = 4;
  const Kinds kinds = KindsAt(level);
  const int range = kinds.range;
  const Tuning::Mix* mix = kinds.mix;
  const std::vector<int>* weights = mix ? &mix->weights : nullptr;
  auto weight = [&](int i) {
    return weights && i < static_cast<int>(weights->size()) ? std::max((*weights)[static_cast<size_t>(i)], 0)
                                                            : 0;
  };
  long long total = 0;
  for (int i = 0; i < range; ++i) total += weight(i);
  for (int i = 0; i < range; ++i) {
    const double share =
        total > 0 ? static_cast<double>(weight(i)) / static_cast<double>(total) : 1.0 / range;
    if (share <= 0) continue;
    // Per row: objects k in 1..3, each this kind with chance `share`.
    const double mean = kMeanPerRow * share * obstacleRows;
    // Variance of a sum of random length: the mean count 2 times share * (1 - share), plus the
    // count's own variance 2/3 times share squared. For share 0.2 and 11 rows the mean is 4.4 and
    // the variance about 3.81, so the bound is ceil(4.4 + 7.81) + 1 = 14, below the cap of 33.
    const double variance = (kMeanPerRow * share * (1 - share) + 2.0 / 3 * share * share) * obstacleRows;
    const double bound =
        std::min(std::ceil(mean + kSigmas * std::sqrt(variance)) + 1, kMostPerRow * obstacleRows);
    PoolManager::Reserve(allList[static_cast<size_t>(i)], static_cast<int>(bound));
  }
  // The opening gold row has two; each batch's gold row up to three.
  const int golds = 2 + static_cast<int>(kMostPerRow) * batches;
  // Each gold template gets the full number, since one kind may be drawn every time.
  for (const Template* gold : goldList) PoolManager::Reserve(gold, golds);
  int enemies = 0;
  // Mirrors the conditions and the limit in SpawnEnemyByLevel; change both together.
  if (!daily && level >= 8 && RunState::LevelInChapter(level) >= 8 && !enemyList.empty()) {
    const int most = std::max(level / 20, 1);
    enemies = batches * (mix && mix->mostEnemies > 0 ? std::min(most, mix->mostEnemies) : most);
    PoolManager::Reserve(enemyList.front(), enemies);
  }
  tempList.reserve(static_cast<size_t>(golds + static_cast<int>(kMostPerRow) * obstacleRows + enemies));
}

// Walks the weights until the pick is used up. Weights {3, 0, 1} sum to 4: picks 0 to 2 give index
// 0, pick 3 gives index 2, and a weight of 0 is never chosen.
int ObstacleManager::DrawIndex(Random& random, int range, const std::vector<int>* weights) {
  long long total = 0;
  if (weights)
    for (int i = 0; i < range && i < static_cast<int>(weights->size()); ++i)
      total += std::max((*weights)[static_cast<size_t>(i)], 0);
  // The choice is uniform without usable weights, and also when their sum would not fit the int
  // that Range takes.
  if (total <= 0 || total > INT_MAX) return random.Range(0, range);
  // One draw over the weights' sum, as the uniform choice makes one over the range.
  int pick = random.Range(0, static_cast<int>(total));
  for (int i = 0; i < range && i < static_cast<int>(weights->size()); ++i) {
    pick -= std::max((*weights)[static_cast<size_t>(i)], 0);
    if (pick < 0) return i;
  }
  return range - 1;
}

Random& ObstacleManager::Draws() { return daily ? dailyRandom_ : GetEngine().GetRandom(); }

void ObstacleManager::Spawn(const Template* tpl, float x, float y) {
  tempList.emplace_back(PoolManager::GetPreparedObject(tpl, Vec3{x, y, 0}));
}

}  // namespace upshot
