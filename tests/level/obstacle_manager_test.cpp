// The level generator: batches, rows, templates by level, enemies, the split and finish lines,
// and putting a level away.

#include "level/obstacle_manager.h"

#include "foundation/store_keys.h"
#include "level/spawn_split.h"
#include "platform/common/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "level_fixture.h"

namespace upshot {
namespace {

constexpr float kInterval = 4;

const std::vector<Template>& Blocks() {
  static const std::vector<Template> blocks = [] {
    std::vector<Template> t;
    for (int i = 0; i < 11; ++i) t.push_back(PlainTemplate("Block" + std::to_string(i), "Obstacle"));
    return t;
  }();
  return blocks;
}
const Template kGoldA = PlainTemplate("GoldA", "Obstacle");
const Template kGoldB = PlainTemplate("GoldB", "Obstacle");
const Template kEnemy = PlainTemplate("Bat", "Trap");
const Template kUnpooled = PlainTemplate("Unpooled", "Obstacle");

/// One spawned object as the tests read it.
struct Spawned {
  enum Kind { Block, Gold, Enemy, Empty } kind = Empty;
  int blockIndex = -1;
  Vec3 position;
};

class ObstacleManagerTest : public LevelFixture {
 protected:
  void SetUp() override {
    for (const Template& t : Blocks()) Pool(t);
    Pool(kGoldA);
    Pool(kGoldB);
    Pool(kEnemy);
  }

  /// Loads the scene with the generator for `level`; its first frame lays out the level.
  void LoadLevel(int level, std::vector<const Template*> all = {}) {
    if (all.empty())
      for (const Template& t : Blocks()) all.push_back(&t);
    // The game manager reads the level from the store when it is created.
    Prefs::SetInt(StoreKey::MapLevel, level);
    Load([this, all](Scene& scene) {
      SceneObject& obj = scene.CreateObject("ObstacleManager");
      ObstacleManager& om = obj.AddComponent<ObstacleManager>();
      om.allList = all;
      om.goldList = {&kGoldA, &kGoldB};
      om.enemyList = {&kEnemy};
      om.interval = kInterval;
      SceneObject& split = scene.CreateObject("SplitLine");
      split.SetTag("Untagged");
      split.AddComponent<SpawnSplit>();
      split.AddComponent<BoxCollider2D>().SetTrigger(true);
      split.SetActive(false);
      om.splitLine = &split;
      SceneObject& finish = scene.CreateObject("FinishLine");
      om.finishLine = &finish;
      manager = &om;
      splitLine = &split;
      finishLine = &finish;
    });
  }

  Spawned Read(const Ref<SceneObject>& ref) const {
    Spawned s;
    SceneObject* o = ref.Get();
    if (!o) return s;
    s.position = o->GetTransform().Position();
    const Template* t = o->SourceTemplate();
    if (t == &kGoldA || t == &kGoldB) {
      s.kind = Spawned::Gold;
    } else if (t == &kEnemy) {
      s.kind = Spawned::Enemy;
    } else {
      for (size_t i = 0; i < Blocks().size(); ++i)
        if (t == &Blocks()[i]) s.blockIndex = static_cast<int>(i);
      s.kind = Spawned::Block;
    }
    return s;
  }

  /// The entries of tempList from `from` on.
  std::vector<Spawned> Since(size_t from) const {
    std::vector<Spawned> out;
    for (size_t i = from; i < manager->tempList.size(); ++i) out.push_back(Read(manager->tempList[i]));
    return out;
  }

  /// Row number of a row object: 0 for the opening gold row, k for row k of the level.
  static int RowOf(const Spawned& s) {
    return static_cast<int>(std::lround((s.position.y - 10) / kInterval));
  }

  Ref<ObstacleManager> manager;
  Ref<SceneObject> splitLine, finishLine;
};

struct LevelCase {
  int level;
  std::vector<int> batches;
  int minEnemies, maxEnemies;  ///< per batch
};

class LevelLayoutTest : public ObstacleManagerTest, public ::testing::WithParamInterface<LevelCase> {};

// Walks a whole level batch by batch and checks every row, the gold row of each batch, the
// enemies, the template range and where the split and finish lines go.
TEST_P(LevelLayoutTest, LaysOutTheLevelBatchByBatch) {
  const LevelCase& c = GetParam();
  LoadLevel(c.level);
  EXPECT_EQ(manager->totalDistance, static_cast<float>(4 * (c.level + 10) + 12));

  // The opening gold row of two at height 10 comes first.
  std::vector<Spawned> all = Since(0);
  ASSERT_GE(all.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(all[i].kind, Spawned::Gold);
    EXPECT_NEAR(all[i].position.y, 10, 1.5f + 1e-4f);
  }
  EXPECT_LE(all[0].position.x, 0);
  EXPECT_GE(all[1].position.x, 0);

  size_t from = 2;
  int rowsBefore = 0;
  std::set<size_t> enemyCounts;
  for (size_t b = 0; b < c.batches.size(); ++b) {
    if (b > 0) {
      // The character reaches the split line of the batch before.
      ASSERT_TRUE(splitLine->ActiveSelf()) << "batch " << b;
      manager->SpawnObstacle();
    }
    const int batch = c.batches[b];
    const std::vector<Spawned> got = Since(from);
    from = manager->tempList.size();

    std::map<int, std::vector<Spawned>> rows;
    std::vector<Spawned> enemies;
    for (const Spawned& s : got) {
      ASSERT_NE(s.kind, Spawned::Empty);
      EXPECT_GE(s.position.x, -7.5f);
      EXPECT_LE(s.position.x, 7.5f);
      EXPECT_EQ(s.position.z, 0);
      if (s.kind == Spawned::Enemy)
        enemies.push_back(s);
      else
        rows[RowOf(s)].push_back(s);
    }
    const int top = rowsBefore + batch;
    const float topY = 10 + static_cast<float>(top) * kInterval;
    ASSERT_EQ(static_cast<int>(rows.size()), batch) << "batch " << b;
    EXPECT_EQ(rows.begin()->first, rowsBefore + 1);
    EXPECT_EQ(rows.rbegin()->first, top);
    int goldRows = 0;
    for (const auto& [row, objects] : rows) {
      EXPECT_GE(objects.size(), 1u);
      EXPECT_LE(objects.size(), 3u);
      const bool gold = objects.front().kind == Spawned::Gold;
      goldRows += gold ? 1 : 0;
      for (const Spawned& s : objects) {
        EXPECT_EQ(s.kind == Spawned::Gold, gold) << "a row is all gold or all blocks";
        EXPECT_NEAR(s.position.y, 10 + static_cast<float>(row) * kInterval, 1.5f + 1e-4f);
      }
    }
    EXPECT_EQ(goldRows, 1) << "batch " << b;

    enemyCounts.insert(enemies.size());
    EXPECT_GE(static_cast<int>(enemies.size()), c.minEnemies);
    EXPECT_LE(static_cast<int>(enemies.size()), c.maxEnemies);
    for (const Spawned& e : enemies) {
      EXPECT_GE(e.position.y, topY - 3 - 1e-4f);
      EXPECT_LE(e.position.y, topY + 4 + 1e-4f);
    }

    const bool last = b + 1 == c.batches.size();
    EXPECT_EQ(manager->waveCount, (c.level + 10) - top);
    EXPECT_EQ(splitLine->ActiveSelf(), !last);
    EXPECT_EQ(finishLine->ActiveSelf(), last);
    if (!last) {
      const float halfBatch = kInterval * static_cast<float>(batch) / 2;
      EXPECT_FLOAT_EQ(splitLine->GetTransform().Position().y, topY - halfBatch);
    } else {
      EXPECT_FLOAT_EQ(finishLine->GetTransform().Position().y, 10 + (c.level + 10) * kInterval + 4);
    }
    rowsBefore = top;
  }
  EXPECT_EQ(rowsBefore, c.level + 10);
  if (c.maxEnemies > c.minEnemies) {
    EXPECT_EQ(enemyCounts.size(), 2u) << "both enemy counts occur";
  }

  // Nothing more once every row is out, even if the split line were met again.
  const size_t before = manager->tempList.size();
  manager->SpawnObstacle();
  EXPECT_EQ(manager->tempList.size(), before);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayoutTest,
                         ::testing::Values(LevelCase{1, {5, 6}, 0, 0},  //
                                           LevelCase{4, {5, 9}, 0, 0},  //
                                           LevelCase{5, {5, 5, 5}, 0, 0}, LevelCase{9, {5, 5, 9}, 1, 1},
                                           LevelCase{11, {5, 5, 5, 6}, 0, 0},
                                           LevelCase{17, {5, 5, 5, 5, 7}, 0, 0},
                                           LevelCase{18, {5, 5, 5, 5, 8}, 1, 1},
                                           LevelCase{48, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 8}, 1, 2}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

// Levels below 10 draw their blocks from the first max(level, 5) templates, later levels from all.
TEST_F(ObstacleManagerTest, BlockTemplatesWidenWithTheLevel) {
  LoadLevel(1);
  const std::vector<std::pair<int, int>> ranges{{1, 5}, {5, 5}, {6, 6}, {9, 9}, {10, 11}, {11, 11}};
  for (auto [level, range] : ranges) {
    GameManager::Instance()->run.SetLevel(level);
    std::set<int> seen;
    for (int reload = 0; reload < 20; ++reload) {
      manager->Reload();
      while (manager->waveCount > 0) manager->SpawnObstacle();
      for (const Spawned& s : Since(0))
        if (s.kind == Spawned::Block) seen.insert(s.blockIndex);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(*seen.rbegin(), range - 1) << "level " << level;
    EXPECT_EQ(static_cast<int>(seen.size()), range) << "level " << level;
  }
}

// Past the cap a level gains one row every few levels; the finish line stands above the last.
TEST_F(ObstacleManagerTest, RowsStopAtTheCapAndGrowSlowlyPastIt) {
  LoadLevel(1);
  struct Case {
    int most, every, level, rows;
  };
  const Case cases[] = {
      {0, 0, 99, 109},
      {45, 0, 99, 45},
      {45, 12, 1, 11},
      {45, 12, 35, 45},
      {45, 12, 46, 45},
      {45, 12, 47, 46},
      {45, 12, 99, 50},
      {45, 12, 0, 11},
      {45, 12, -5, 11},
      {0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() / 8},
      {45, 12, std::numeric_limits<int>::max(), 45 + (std::numeric_limits<int>::max() - 35) / 12},
  };
  for (const Case& c : cases) {
    manager->tuning.mostRows = c.most;
    manager->tuning.mostRowsEvery = c.every;
    EXPECT_EQ(manager->RowsForLevel(c.level), c.rows) << c.most << "/" << c.every << " at level " << c.level;
  }
  manager->tuning.mostRows = 45;
  manager->tuning.mostRowsEvery = 12;
  GameManager::Instance()->run.SetLevel(99);
  manager->Reload();
  while (manager->waveCount > 0) manager->SpawnObstacle();
  std::set<int> rows;
  for (const Spawned& s : Since(2))
    if (s.kind != Spawned::Enemy) rows.insert(RowOf(s));
  EXPECT_EQ(rows.size(), 50u);
  EXPECT_EQ(*rows.begin(), 1);
  EXPECT_EQ(*rows.rbegin(), 50);
  EXPECT_FLOAT_EQ(finishLine->GetTransform().Position().y, 10 + 50 * kInterval + 4);
}

// A decade's mix decides the kinds' shares from its first level on, and may cap the bats of a
// batch; below the first mix, and where the weights say nothing, every kind is alike.
TEST_F(ObstacleManagerTest, DecadeMixWeighsTheKindsFromItsFirstLevel) {
  LoadLevel(1);
  std::vector<int> onlyTwoKinds(11, 0);
  onlyTwoKinds[2] = 3;
  onlyTwoKinds[10] = 1;
  manager->tuning.mixes = {{31, onlyTwoKinds, 0}, {41, std::vector<int>(11, 0), 0}, {51, {}, 1}};
  auto draws = [&](int level) {
    GameManager::Instance()->run.SetLevel(level);
    std::map<int, int> kinds;
    std::set<size_t> enemies;
    for (int reload = 0; reload < 20; ++reload) {
      manager->Reload();
      size_t from = 2;
      while (true) {
        size_t batchEnemies = 0;
        for (const Spawned& s : Since(from)) {
          if (s.kind == Spawned::Block) ++kinds[s.blockIndex];
          if (s.kind == Spawned::Enemy) ++batchEnemies;
        }
        enemies.insert(batchEnemies);
        from = manager->tempList.size();
        if (manager->waveCount <= 0) break;
        manager->SpawnObstacle();
      }
    }
    return std::pair{kinds, enemies};
  };
  EXPECT_EQ(draws(30).first.size(), 11u) << "below the first mix";
  const auto [weighed, none] = draws(31);
  ASSERT_EQ(weighed.size(), 2u);
  const double share = static_cast<double>(weighed.at(2)) / (weighed.at(2) + weighed.at(10));
  EXPECT_NEAR(share, 0.75, 0.08);
  EXPECT_EQ(draws(45).first.size(), 11u) << "weights adding up to 0";
  const auto [any, capped] = draws(98);
  EXPECT_EQ(any.size(), 11u) << "empty weights";
  EXPECT_EQ(capped, (std::set<size_t>{1})) << "one bat a batch";
  manager->tuning.mixes.back().mostEnemies = 0;
  EXPECT_GT(draws(98).second.size(), 1u) << "one to four bats a batch without the cap";
}

TEST_F(ObstacleManagerTest, GoldRowTakesEveryPlaceInABatch) {
  LoadLevel(5);
  std::set<int> places;
  for (int reload = 0; reload < 30; ++reload) {
    manager->Reload();
    for (const Spawned& s : Since(2))
      if (s.kind == Spawned::Gold) places.insert(RowOf(s) - 1);
  }
  EXPECT_EQ(places, (std::set<int>{0, 1, 2, 3, 4}));
}

// count: 0 or less draws 1..3, 1..3 lay out their spans left to right, 4 and more spawn nothing.
TEST_F(ObstacleManagerTest, RowLayoutsByCount) {
  LoadLevel(1);
  struct Span {
    float min, max;
  };
  const std::vector<std::pair<int, std::vector<Span>>> layouts = {
      {1, {{-7.5f, 7.5f}}},
      {2, {{-7.5f, 0}, {0, 7.5f}}},
      {3, {{-7.5f, -4.5f}, {-3.3f, 3.3f}, {4.5f, 7.5f}}},
      {4, {}},
      {7, {}},
  };
  for (const auto& [count, spans] : layouts) {
    for (int trial = 0; trial < 20; ++trial) {
      const size_t from = manager->tempList.size();
      manager->SpawnObstacleByPosition(count, 100);
      const std::vector<Spawned> got = Since(from);
      ASSERT_EQ(got.size(), spans.size()) << "count " << count;
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_GE(got[i].position.x, spans[i].min);
        EXPECT_LE(got[i].position.x, spans[i].max);
        EXPECT_NEAR(got[i].position.y, 100, 1.5f + 1e-4f);
      }
    }
  }
  std::set<size_t> drawn;
  for (int count : {0, -3}) {
    for (int trial = 0; trial < 30; ++trial) {
      const size_t from = manager->tempList.size();
      manager->SpawnGoldByPosition(count, 50);
      drawn.insert(manager->tempList.size() - from);
    }
  }
  EXPECT_EQ(drawn, (std::set<size_t>{1, 2, 3}));
}

// The finish clears every spawned object, enemies included; loading again starts from height 10.
TEST_F(ObstacleManagerTest, ClearPutsTheLevelAwayAndReloadStartsAfresh) {
  LoadLevel(18);
  while (manager->waveCount > 0) manager->SpawnObstacle();
  std::vector<Ref<SceneObject>> spawned = manager->tempList;
  ASSERT_TRUE(std::any_of(spawned.begin(), spawned.end(),
                          [&](const Ref<SceneObject>& r) { return Read(r).kind == Spawned::Enemy; }));
  spawned.front()->SetActive(false);  // a broken block stays listed until the clear

  manager->Clear();
  EXPECT_TRUE(manager->tempList.empty());
  for (const Ref<SceneObject>& r : spawned) EXPECT_FALSE(r->ActiveSelf());
  EXPECT_TRUE(finishLine->ActiveSelf()) << "the clear leaves the lines alone";

  manager->Reload();
  EXPECT_FALSE(finishLine->ActiveSelf());
  EXPECT_TRUE(splitLine->ActiveSelf());
  EXPECT_EQ(manager->waveCount, 28 - 5);
  EXPECT_FLOAT_EQ(manager->beginPositionY, 10 + 5 * kInterval);
  for (const Spawned& s : Since(0)) {
    ASSERT_NE(s.kind, Spawned::Empty);
    if (s.kind != Spawned::Enemy) {
      EXPECT_LE(RowOf(s), 5);
    }
  }
  for (const Ref<SceneObject>& r : manager->tempList) EXPECT_TRUE(r->ActiveSelf());
}

// A template without a pool leaves an empty entry (and the pool's error line); the clear skips it.
TEST_F(ObstacleManagerTest, UnpooledTemplateLeavesAnEmptyEntry) {
  Log::BeginCapture();
  LoadLevel(1, {&kUnpooled, &kUnpooled, &kUnpooled, &kUnpooled, &kUnpooled});
  manager->SpawnObstacleByPosition(2, 30);
  EXPECT_TRUE(Log::Captured("Unpooled"));
  Log::EndCapture();
  ASSERT_GE(manager->tempList.size(), 2u);
  EXPECT_FALSE(manager->tempList.back());
  manager->Clear();
  EXPECT_TRUE(manager->tempList.empty());
}

// The split line asks for one batch per entry of the character and ignores everything else.
TEST_F(ObstacleManagerTest, SplitLineSpawnsOneBatchPerEntry) {
  LoadLevel(11);
  SpawnSplit& split = *splitLine->GetComponent<SpawnSplit>();
  SceneObject& other = Make("Bullet", "Bullet");
  Collider2D& otherCollider = other.AddComponent<BoxCollider2D>();
  const int rows = manager->waveCount;

  split.OnTriggerBegin(otherCollider);
  EXPECT_EQ(manager->waveCount, rows);
  split.OnTriggerBegin(*rig.playerCollider);
  EXPECT_EQ(manager->waveCount, rows - 5);
  split.OnTriggerBegin(*rig.playerCollider);
  split.OnTriggerBegin(*rig.playerCollider);
  EXPECT_EQ(manager->waveCount, 0);
  EXPECT_FALSE(splitLine->ActiveSelf());
  EXPECT_TRUE(finishLine->ActiveSelf());
}

// The character flying up through the level meets each split line once and so brings out every
// batch, up to the finish line.
TEST_F(ObstacleManagerTest, ClimbingThroughTheSplitLinesLaysOutTheWholeLevel) {
  LoadLevel(11);
  splitLine->GetComponent<BoxCollider2D>()->SetSize({30, 0.5f});
  rig.player->GetTransform().SetPosition({0, 0, 0});
  rig.playerBody->SetVelocity({0, 20});
  std::vector<int> waves{manager->waveCount};
  for (int i = 0; i < 400 && rig.player->GetTransform().Position().y < 100; ++i) {
    Frame();
    if (manager->waveCount != waves.back()) waves.push_back(manager->waveCount);
  }
  EXPECT_EQ(waves, (std::vector<int>{16, 11, 6, 0}));
  EXPECT_TRUE(finishLine->ActiveSelf());
  EXPECT_FALSE(splitLine->ActiveSelf());
}

/// A daily climb's layout: every spawned object's kind and place.
class DailyLayoutTest : public ObstacleManagerTest {
 protected:
  ~DailyLayoutTest() override { ObstacleManager::daily.reset(); }

  std::vector<std::pair<int, Vec3>> LayOut(ObstacleManager::DailyLayout layout, int engineDraws) {
    ObstacleManager::daily = layout;
    LoadLevel(18);  // a level with enemies: the climb must bring none
    // What else draws from the engine's numbers must not move the climb's rows.
    for (int i = 0; i < engineDraws; ++i) engine.GetRandom().Next();
    manager->Reload();
    while (manager->waveCount > 0) manager->SpawnObstacle();
    std::vector<std::pair<int, Vec3>> out;
    for (const Spawned& s : Since(0)) {
      EXPECT_NE(s.kind, Spawned::Enemy);
      EXPECT_NE(s.kind, Spawned::Empty);
      if (s.kind == Spawned::Block) {
        EXPECT_LT(s.blockIndex, layout.templates);
      }
      out.emplace_back(s.kind == Spawned::Gold ? -1 : s.blockIndex, s.position);
    }
    return out;
  }
};

TEST_F(DailyLayoutTest, TheSeedAloneDecidesTheRowsAndTheClimbHasItsOwnLength) {
  const ObstacleManager::DailyLayout day{17, 6, 12345};
  const auto first = LayOut(day, 0);
  EXPECT_EQ(first, LayOut(day, 7));
  EXPECT_NE(first, LayOut({17, 6, 12346}, 0));
  EXPECT_FLOAT_EQ(finishLine->GetTransform().Position().y, 10 + 17 * kInterval + 4);
  EXPECT_EQ(std::lround((first.back().second.y - 10) / kInterval), 17) << "the last row is the climb's 17th";
}

}  // namespace
}  // namespace upshot
