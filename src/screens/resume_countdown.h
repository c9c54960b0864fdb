#pragma once
// The count from 3 to 1 between the pause panel closing and the run going on: the game stays
// frozen while it counts, on real time, so that a player who resumes just above the magma has a
// moment to take aim instead of dying the instant play goes on.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class UiLabel;

class ResumeCountdown : public Component {
 public:
  Ref<UiLabel> number;  ///< the count shown, "3", "2", "1"

  struct Tuning {
    int from = 3;              ///< the first number shown
    float secondsPerStep = 1;  ///< real seconds each number stands
  } tuning;

  /// Shows the count from `tuning.from` over a frozen game; the time scale goes to 1 when it ends.
  void Begin();
  /// Stops the count where it is and hides it; the game stays as it is (paused again).
  void Cancel();
  bool IsCounting() const { return counting_; }
  /// The number shown now (0 when not counting).
  int Shown() const { return shown_; }

  void OnFrame() override;

 private:
  void Show(int value);

  bool counting_ = false;
  float elapsed_ = 0;
  int shown_ = 0;
};

}  // namespace upshot
