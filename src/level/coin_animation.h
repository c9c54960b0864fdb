#pragma once
// The decorative flight of coin copies toward the coin counter when coins are credited. Copies
// are released in waves that grow by one and shrink again (1, 2, ... h + 1, ... 2 for a count
// of 2h), fly along a straight line while spinning, and are destroyed on arrival. These copies
// are made and destroyed one by one, unlike everything pooled.

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/common/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace upshot {

struct Template;

class CoinAnimation : public Component {
 public:
  /// One flying copy.
  struct Coin {
    float mMoveProgress = 0;     ///< 0 at the start point, done at 1
    Ref<SceneObject> mTransform; ///< the copy
    Vec3 mRotateSpeed;           ///< degrees per second about its own x, y, z
    Vec3 startIn;
    Vec3 targetIn;
  };

  /// The flying coin's template by animation type (type 0 is the only one used).
  std::vector<const Template*> mCoinTemplate;
  float mRate = 0.03f;        ///< seconds between two release waves
  float mMoveSpeed = 10;      ///< flight distance / mMoveSpeed = flyTime
  /// Speed factor by flight progress 0..1; counted never below 0.1. Constant 1 when unset.
  std::function<float(float)> mMoveSpeedCurve;
  float mRotateSpeed = 3;      ///< spin factor
  float startRangeOffect = 1;  ///< half-width of the scatter around the start point, per axis

  /// The active animator: set on its first frame, none once it is destroyed.
  static inline Ref<CoinAnimation> Instance;

  static constexpr int kMaxCount = 20;

  void OnFirstFrame() override;
  /// Deactivation ends the flights: their copies go with them instead of reappearing later.
  void OnDisabled() override;
  void OnDestroyed() override;

  /// A flight on the active animator; 0 and nothing shown when there is none.
  static float Play(int type, Vec3 source, Vec3 target, int count);
  /// Starts a flight of `count` waves (limited to 1..20) and returns its flyTime (distance /
  /// mMoveSpeed); 0 and nothing shown for a type without a template.
  float BeginAnimation(int type, Vec3 source, Vec3 target, int count);
  /// Ten waves from the screen's middle to near its top-right corner.
  void BtnPlay();

  /// Copies released by wave `wave` (from 0) of a flight of `count` waves (already limited).
  static int WaveSize(int wave, int count);
  /// Flights still running on this animator.
  int RunningFlights() const { return flights_; }

 private:
  Routine OnAnimation(float flyTime, int type, Vec3 startIn, Vec3 targetIn, int count);
  void ReleaseCopy(const Template& tpl, Vec3 start, Vec3 startIn, Vec3 targetIn, std::vector<Coin>& coins);
  float CurveAt(float progress) const;

  int flights_ = 0;
};

}  // namespace upshot
