/*
 * Stored integers drive everything here: each frame the state list is searched afresh, a change of
 * winner restarts the clock, and elapsed time picks the sprite.
 */
#include "platform/render/animator.h"

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_image.h"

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
  // An unset parameter reads as 0, so a state waiting for 0 matches before any SetInteger.
  return 0;
}

const AnimatorState* Animator::Current() const {
  for (const AnimatorState& s : states)
    if (s.parameter.empty() || GetInteger(s.parameter) == s.value) return &s;
  return nullptr;
}

void Animator::OnFirstFrame() {
  renderer_ = Owner().GetComponent<SpriteRenderer>();
  if (!renderer_) image_ = Owner().GetComponent<UiImage>();
}

void Animator::OnFrame() {
  const AnimatorState* state = Current();
  // Compared by address: setting the same value again lets the loop run on.
  if (state != playing_) {
    playing_ = state;
    clock_ = 0;
  }
  if (!state || state->frames.empty() || (!renderer_ && !image_)) return;
  clock_ += GetEngine().Clock().DeltaTime();
  // At 4 frames per second with 3 frames, 1.3 s gives 5, and 5 % 3 shows frame 2.
  auto index = static_cast<size_t>(clock_ * state->framesPerSecond) % state->frames.size();
  (renderer_ ? renderer_->sprite : image_->sprite) = state->frames[index];
}

}  // namespace upshot
