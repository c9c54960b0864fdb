/*
 * Each frame picks the first state whose parameter matches, restarts the clock when that choice
 * changes, and writes the frame due into the sprite that was looked up on the first frame.
 */
#include "platform/render/animator.h"

#include "platform/core/engine.h"
#include "platform/render/drawable.h"

namespace upshot {

void Animator::SetInteger(std::string_view name, int value) {
  for (auto& [key, v] : parameters_)
    if (key == name) {
      v = value;
      return;
    }
  parameters_.emplace_back(std::string(name), value);
}

int Animator::GetInteger(std::string_view name) const {
  for (const auto& [key, v] : parameters_)
    if (key == name) return v;
  // An unset parameter reads as 0, so a state with value 0 matches before anything sets it.
  return 0;
}

const AnimatorState* Animator::Current() const {
  for (const AnimatorState& s : states)
    if (s.parameter.empty() || GetInteger(s.parameter) == s.value) return &s;
  return nullptr;
}

void Animator::OnFirstFrame() {
  if (Drawable* drawable = Drawable::AnimatedOn(Owner())) picture_ = drawable->AnimatedSprite();
}

void Animator::OnFrame() {
  const AnimatorState* state = Current();
  if (state != playing_) {
    playing_ = state;
    clock_ = 0;
  }
  if (!state || state->frames.empty() || !picture_) return;
  clock_ += GetEngine().Clock().DeltaTime();
  // With 3 frames at 4 per second, a clock of 0.8 gives 3.2, cut to 3, which wraps to frame 0.
  auto index = static_cast<size_t>(clock_ * state->framesPerSecond) % state->frames.size();
  *picture_ = state->frames[index];
}

}  // namespace upshot
