#include "run/ghost_recorder.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "run/game_manager.h"
#include "run/player.h"

#include <cmath>

namespace upshot {

std::string GhostRecorder::LevelKey(int level) {
  return std::string(StoreKey::Ghost) + std::to_string(level);
}

GhostTarget GhostRecorder::CurrentTarget() {
  GhostTarget target;
  if (daily) {
    target.kind = GhostTarget::Kind::Daily;
    target.daySeed = daily->seed;
    target.level = 0;
  } else {
    target.level = GameManager::Level();
  }
  return target;
}

std::string GhostRecorder::CurrentKey() { return daily ? daily->key : LevelKey(GameManager::Level()); }

std::optional<GhostRun> GhostRecorder::Stored(std::string_view key) {
  const std::string text = Prefs::GetString(key);
  if (text.empty()) return std::nullopt;
  GhostRead read = ghost_form::FromText(text);
  return std::move(read.run);
}

void GhostRecorder::OnCreated() { samples_.reserve(GhostRun::kMaxSamples); }

void GhostRecorder::Begin() {
  // Reserved once for the longest run kept (here too, for a recorder made without its hook):
  // the steps of play then never allocate.
  samples_.reserve(GhostRun::kMaxSamples);
  samples_.clear();
  target_ = CurrentTarget();
  key_ = CurrentKey();
  elapsed_ = 0;
  nextSample_ = 0;
  recording_ = true;
  ++runs_;
}

int GhostRecorder::Centiseconds() const { return static_cast<int>(std::lround(elapsed_ * 100)); }

void GhostRecorder::TakeSamples() {
  GameManager* game = GameManager::Instance();
  Player* player = game ? game->player.Get() : nullptr;
  if (!player) return;
  const Vec3 p = player->GetTransform().Position();
  while (nextSample_ <= elapsed_ + 1e-6f && samples_.size() < GhostRun::kMaxSamples) {
    samples_.push_back({p.x, p.y});
    nextSample_ += tuning.sampleSeconds;
  }
}

void GhostRecorder::OnPhysicsStep() {
  if (!recording_ || !GameManager::InRun()) return;
  // Sampled before the step moves it: the first sample is where the run began.
  TakeSamples();
  elapsed_ += GetEngine().Clock().FixedDeltaTime();
}

bool GhostRecorder::KeepIfBest(PrefsBatch& outcome) {
  if (!recording_) return false;
  TakeSamples();  // where the last step left it: the ghost ends where the run did
  recording_ = false;
  // A run longer than the buffer holds is not a ghost that could be drawn to its end.
  if (samples_.empty() || samples_.size() >= GhostRun::kMaxSamples) return false;
  GhostRun run;
  run.target = target_;
  run.sampleMicros = static_cast<int>(std::lround(tuning.sampleSeconds * 1e6f));
  run.centiseconds = Centiseconds();
  if (const std::optional<GhostRun> best = Stored(key_);
      best && best->target == target_ && best->centiseconds <= run.centiseconds)
    return false;
  run.positions = samples_;
  outcome.SetString(key_, ghost_form::ToText(run));
  return true;
}

}  // namespace upshot
