#pragma once
// The trigger above the last rows: touching it wins the level.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class ParticleSystem;

class FinishLine : public Component {
 public:
  std::vector<Ref<ParticleSystem>> blastList;  ///< bursts played on a win, in order

  /// Clears the level, brings the ground back, plays the bursts and ends the run.
  void GameSettle();
  void ShowBlast();

  void OnTriggerBegin(Collider2D& other) override;
};

}  // namespace upshot
