/*
 * Flies short-lived coin copies in a straight line from one point to another. Play forwards to the
 * animator that OnFirstFrame stored; BeginAnimation checks the type, limits the wave count and
 * starts one OnAnimation routine per flight, which releases copies through ReleaseCopy, moves them
 * and destroys them on arrival. Each routine keeps its own list of copies, so flights can overlap.
 * They share the flights_ count and this object as the copies' parent, which is how OnDisabled
 * finds them.
 */
#include "level/coin_animation.h"

#include <algorithm>

#include "level/level_support.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace upshot {

void CoinAnimation::OnFirstFrame() { Instance = this; }

void CoinAnimation::OnDisabled() {
  // A copy: outside a frame (a scene load between frames) a destroy happens at once and takes
  // the child out of the list being walked.
  const std::vector<SceneObject*> children = Owner().Children();
  for (SceneObject* child : children) {
    // Only children made from one of the coin templates go; whatever else hangs under this object
    // stays.
    if (child->IsPendingDestroy() || !child->SourceTemplate()) continue;
    if (std::find(mCoinTemplate.begin(), mCoinTemplate.end(), child->SourceTemplate()) != mCoinTemplate.end())
      GetEngine().Destroy(*child);
  }
  // Flights cut off here do not reach the decrement at the end of OnAnimation, so the count is
  // reset by hand.
  flights_ = 0;
}

void CoinAnimation::OnDestroyed() {
  // A newer animator may have taken the slot already, and its entry must survive this one's end.
  if (Instance == this) Instance.Reset();
}

float CoinAnimation::Play(int type, Vec3 source, Vec3 target, int count) {
  CoinAnimation* animator = Instance.Get();
  return animator ? animator->BeginAnimation(type, source, target, count) : 0;
}

float CoinAnimation::BeginAnimation(int type, Vec3 source, Vec3 target, int count) {
  const size_t index = static_cast<size_t>(type);
  // The sign is tested as well because a negative type turns into a huge index in the cast.
  // OnAnimation indexes the list without a check and relies on this one.
  if (type < 0 || index >= mCoinTemplate.size() || !mCoinTemplate[index]) return 0;
  const float flyTime = mMoveSpeed > 0 ? (target - source).Length() / mMoveSpeed : 0;
  StartRoutine(OnAnimation(flyTime, type, source, target, std::clamp(count, 1, kMaxCount)));
  return flyTime;
}

void CoinAnimation::BtnPlay() {
  const Vec2 screen = GetEngine().ScreenSize();
  Play(0, {screen.x * 0.5f, screen.y * 0.5f, 0}, {screen.x - 200, screen.y - 150, 0}, 10);
}

// The wave sizes climb to the middle and fall again: a count of 10 gives 1, 2, 3, 4, 5, 6, 5, 4,
// 3, 2, which is 35 copies, and a count of 5 gives 1, 2, 3, 2, 1.
int CoinAnimation::WaveSize(int wave, int count) {
  const int h = count / 2;
  const int rise = wave < h ? wave : 2 * h - wave;
  return std::max(rise, 0) + 1;
}

float CoinAnimation::CurveAt(float progress) const {
  return mMoveSpeedCurve ? mMoveSpeedCurve(progress) : 1.0f;
}

void CoinAnimation::ReleaseCopy(const Template& tpl, Vec3 start, Vec3 startIn, Vec3 targetIn,
                                std::vector<Coin>& coins) {
  Random& random = GetEngine().GetRandom();
  Coin coin;
  coin.mRotateSpeed = Vec3{random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f)} *
                      (360 * mRotateSpeed);
  SceneObject& copy = GetEngine().Instantiate(tpl, &Owner());
  copy.GetTransform().SetPosition(start);
  copy.GetTransform().SetRotation(random.Rotation());
  copy.SetActive(true);
  copy.GetTransform().SetLocalScale(Vec3::One());
  coin.mTransform = &copy;
  const float spread = startRangeOffect;
  const float ox = random.Range(-spread, spread);
  const float oy = random.Range(-spread, spread);
  const float oz = random.Range(-spread, spread);
  // Only the start is scattered, so the copies set out spread apart and converge on one target.
  coin.startIn = startIn + Vec3{ox, oy, oz};
  coin.targetIn = targetIn;
  coins.push_back(coin);
}

Routine CoinAnimation::OnAnimation(float flyTime, int type, Vec3 startIn, Vec3 targetIn, int count) {
  ++flights_;
  const Template* tpl = mCoinTemplate[static_cast<size_t>(type)];
  const Vec3 start = startIn;
  std::vector<Coin> coins;
  int total = 0;
  for (int wave = 0; wave < count; ++wave) total += WaveSize(wave, count);
  coins.reserve(static_cast<size_t>(total));  // no growth while the flight runs
  float generateTime = 0;
  int generateCount = 0;
  const float moveSpeed = flyTime;

  for (;;) {
    Engine& engine = GetEngine();
    const float dt = engine.Clock().DeltaTime();
    // At most one wave leaves per frame. With mRate 0.03 and frames of 0.016 s the timer goes
    // 0.03, 0.014, -0.002, and the next wave leaves on the frame after that.
    if (generateCount < count && generateTime <= 0) {
      const int copies = WaveSize(generateCount, count);
      for (int i = 0; i < copies; ++i) ReleaseCopy(*tpl, start, startIn, targetIn, coins);
      generateTime = mRate;
      ++generateCount;
    } else {
      generateTime -= dt;
    }

    // Walked from the back, so that erasing an entry does not shift those still to be visited.
    for (size_t i = coins.size(); i-- > 0;) {
      Coin& coin = coins[i];
      SceneObject* copy = coin.mTransform.Get();
      if (copy) {
        Transform& t = copy->GetTransform();
        t.SetPosition(coin.startIn + (coin.targetIn - coin.startIn) * Clamp01(coin.mMoveProgress));
        t.SetLocalRotation(t.LocalRotation() * Quat::FromEuler(coin.mRotateSpeed * dt));
      }
      // The rate grows with flyTime, so far flights do not drag; a flight of no length lands at once.
      if (moveSpeed > 0)
        coin.mMoveProgress += std::max(CurveAt(coin.mMoveProgress), 0.1f) * moveSpeed * dt;
      else
        coin.mMoveProgress = 1;
      // A copy destroyed from elsewhere leaves an empty reference; its entry is dropped without a
      // sound, or the flight would wait for it.
      if (coin.mMoveProgress >= 1 || !copy) {
        if (copy) {
          if (type == 0) LevelSupport::PlaySound("CollectCoin", 0.1f);
          engine.Destroy(*copy);
        }
        coins.erase(coins.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }

    if (generateCount >= count && coins.empty()) break;
    co_await NextFrame();
  }
  --flights_;
}

}  // namespace upshot
