#include "platform/render/screen_covers.h"

namespace upshot {
namespace {

/// `clip` less the part of it `c` covers, when what is left is still one box.
ScreenBox Less(ScreenBox clip, const ScreenBox& c) {
  if (clip.Empty() || c.Contains(clip)) return {};
  if (c.x0 <= clip.x0 && c.x1 >= clip.x1) {
    if (c.y1 >= clip.y1 && c.y0 < clip.y1) clip.y1 = std::max(clip.y0, c.y0);  // from the top
    if (c.y0 <= clip.y0 && c.y1 > clip.y0) clip.y0 = std::min(clip.y1, c.y1);  // from the bottom
  }
  if (c.y0 <= clip.y0 && c.y1 >= clip.y1) {
    if (c.x0 <= clip.x0 && c.x1 > clip.x0) clip.x0 = std::min(clip.x1, c.x1);  // from the left
    if (c.x1 >= clip.x1 && c.x0 < clip.x1) clip.x1 = std::max(clip.x0, c.x0);  // from the right
  }
  return clip;
}

}  // namespace

void ScreenCovers::Begin(Vec2 screen) {
  screen_ = {0, 0, screen.x, screen.y};
  count_ = 0;
}

bool ScreenCovers::Worth(const ScreenBox& box) const {
  if (box.Empty()) return false;
  const bool across = box.x0 <= screen_.x0 && box.x1 >= screen_.x1;
  const bool along = box.y0 <= screen_.y0 && box.y1 >= screen_.y1;
  return (across && (box.y1 >= screen_.y1 || box.y0 <= screen_.y0)) ||
         (along && (box.x0 <= screen_.x0 || box.x1 >= screen_.x1));
}

void ScreenCovers::Add(int step, const ScreenBox& box) {
  if (count_ < kMaxCovers && Worth(box)) covers_[count_++] = {step, box};
}

ScreenBox ScreenCovers::ClipFor(int step) const {
  ScreenBox clip = screen_;
  for (size_t i = 0; i < count_; ++i)
    if (covers_[i].step > step) clip = Less(clip, covers_[i].box);
  return clip;
}

}  // namespace upshot
