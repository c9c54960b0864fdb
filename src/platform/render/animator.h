#pragma once
// Chooses a looping frame list by integer parameters and shows it on the object's sprite
// renderer, or on its UI image when it has no renderer (a preview in a panel). The first state
// whose condition holds plays; with none, the picture is untouched.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/sprite.h"

namespace upshot {

class SpriteRenderer;
class UiImage;

struct AnimatorState {
  std::string parameter;  ///< integer parameter tested; empty = always
  int value = 0;          ///< the state plays while the parameter equals this
  std::vector<Sprite> frames;
  float framesPerSecond = 4;
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  const AnimatorState* Current() const;

  std::vector<std::pair<std::string, int>> parameters_;
  const AnimatorState* playing_ = nullptr;
  float clock_ = 0;
  SpriteRenderer* renderer_ = nullptr;
  UiImage* image_ = nullptr;
};

}  // namespace upshot
