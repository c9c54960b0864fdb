#pragma once
// Chooses a looping frame list by integer parameters and shows it on the object's picture: the
// sprite of its first drawable that has one (a sprite renderer, or a UI image for a preview in
// a panel). The first state whose condition holds plays; with none, the picture is untouched.

#include "platform/core/component.h"
#include "platform/render/sprite.h"

#include <string>
#include <vector>

namespace upshot {

struct AnimatorState {
  std::string parameter;  ///< integer parameter tested; empty = always
  int value = 0;          ///< the state plays while the parameter equals this
  std::vector<Sprite> frames;
  float framesPerSecond = 4;
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;

  /// Room for a few parameters (short names, held inline), so that the first one set in play
  /// (the boss's status once it is hurt) does not allocate.
  Animator() { parameters_.reserve(kParametersAtStart); }

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  const AnimatorState* Current() const;

  static constexpr size_t kParametersAtStart = 4;
  std::vector<std::pair<std::string, int>> parameters_;
  const AnimatorState* playing_ = nullptr;
  float clock_ = 0;
  Sprite* picture_ = nullptr;  ///< the sprite of a component on the same object
};

}  // namespace upshot
