#include "platform/ads/ad_overlay.h"

#include "platform/input/input.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <string_view>

namespace upshot {
namespace {

bool Inside(Vec2 p, Vec2 min, Vec2 size) {
  return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
}

/// The banner's height: the smart size picks about 50 points on a phone, 90 on a tablet.
float BannerHeight(Vec2 screen) { return std::round(screen.y * (screen.y > 1400 ? 0.06f : 0.07f)); }

}  // namespace

bool AdOverlay::Begin(Showing showing) {
  std::lock_guard lock(mutex_);
  if (showing_) return false;
  showing_ = true;
  current_ = std::move(showing);
  remaining_ = current_.kind == Kind::Rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
  earned_ = false;
  pressedOnClose_ = false;
  if (current_.opened) current_.opened();
  return true;
}

bool AdOverlay::IsShowing() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

bool AdOverlay::CountdownOver() const {
  std::lock_guard lock(mutex_);
  return showing_ && earned_;
}

// The pointer serves only as an identity and is never dereferenced. Hiding a banner that another
// has since replaced changes nothing, so the newer one stays up.
void AdOverlay::SetBanner(const void* who, bool shown) {
  std::lock_guard lock(mutex_);
  if (shown)
    banner_ = who;
  else if (banner_ == who)
    banner_ = nullptr;
}

bool AdOverlay::BannerShown() const {
  std::lock_guard lock(mutex_);
  return banner_ != nullptr;
}

// Frame tests against this rectangle and Shapes draws it, so the visible button and the touch area
// agree. A 1000 x 2000 screen gives a button of 600 x 140 at (200, 240).
void AdOverlay::CloseButton(Vec2 screen, Vec2& min, Vec2& size) {
  size = {screen.x * 0.6f, screen.y * 0.07f};
  min = {(screen.x - size.x) / 2, screen.y * 0.12f};
}

void AdOverlay::Frame(Input& input, float unscaledDelta, Vec2 screen) {
  std::unique_lock lock(mutex_);
  if (!showing_) return;
  // The game underneath gets no pointer, key or pad while the advert covers it. Escape, the
  // pad's east button or a phone's back key work the close button, which every showing has.
  // The release is read as lifted: Clear took this press from the game a frame or more ago,
  // when it went down, so the game never sees it as a tap.
  const bool pressed = input.PointerPressed(), released = input.PointerLifted();
  const bool back = input.KeyPressed(InputKey::Back);
  const Vec2 at = input.PointerPosition();
  input.Clear();
  if (options_.closeEarly) return Close(lock);

  remaining_ -= unscaledDelta;
  if (remaining_ <= 0 && !earned_) {
    earned_ = true;
    std::function<void()> earned = current_.earned;
    lock.unlock();
    if (earned) earned();
    lock.lock();
    if (!showing_) return;
  }
  if (earned_ && options_.closesBySelf) return Close(lock);

  Vec2 min, size;
  CloseButton(screen, min, size);
  if (pressed) pressedOnClose_ = Inside(at, min, size);
  if (back || (released && pressedOnClose_ && Inside(at, min, size))) return Close(lock);
  if (released) pressedOnClose_ = false;
}

// Expects the lock held and returns with it released, so callers must leave at once. The state is
// reset before the callback runs, which lets that callback begin the next showing.
void AdOverlay::Close(std::unique_lock<std::mutex>& lock) {
  showing_ = false;
  std::function<void()> closed = std::move(current_.closed);
  current_ = {};
  lock.unlock();
  if (closed) closed();
}

void AdOverlay::ShapesInto(Vec2 screen, std::vector<OverlayShape>& out) const {
  std::lock_guard lock(mutex_);
  // Each shape is written over the one the list held in its place, so that a shape with the
  // same text as last frame keeps its string's room.
  size_t n = 0;
  const auto put = [&](Vec2 min, Vec2 size, Color fill, std::string_view text, float textHeight,
                       Color textColor = Color::White()) {
    if (n == out.size()) out.emplace_back();
    OverlayShape& s = out[n++];
    s.min = min;
    s.size = size;
    s.fill = fill;
    s.text.assign(text);
    s.textHeight = textHeight;
    s.textColor = textColor;
  };
  const float line = screen.y * 0.035f;
  if (banner_ && !showing_) {
    const float h = BannerHeight(screen);
    put({0, 0}, {screen.x, h}, Color::Hex(0x20262e, 0.96f), "", 0);
    put({0, 0}, {screen.x, h}, Color::Clear(), "Test Ad  ·  banner", h * 0.4f, Color::Hex(0xffd34d));
  }
  if (!showing_) {
    out.resize(n);
    return;
  }

  const bool rewarded = current_.kind == Kind::Rewarded;
  put({0, 0}, screen, Color::Hex(0x101418, 0.97f), "", 0);
  const Vec2 card{screen.x * 0.86f, screen.y * 0.5f};
  put({(screen.x - card.x) / 2, screen.y * 0.3f}, card, Color::Hex(0x2b3440), "", 0);
  put({0, screen.y * 0.82f}, {screen.x, line * 2}, Color::Hex(0xffd34d), "TEST AD", line * 1.4f,
      Color::Hex(0x101418));
  put({0, screen.y * 0.62f}, {screen.x, line}, Color::Clear(),
      rewarded ? "Rewarded test advert" : "Interstitial test advert", line);
  put({0, screen.y * 0.56f}, {screen.x, line}, Color::Clear(), "No real advert is shown", line * 0.7f,
      Color::Hex(0xaab4c0));

  std::string countdown;
  if (remaining_ > 0)
    countdown =
        fmt::format("{} in {}", rewarded ? "Reward" : "Closes", static_cast<int>(std::ceil(remaining_)));
  else
    countdown = rewarded ? "Reward earned" : "Thanks for watching";
  put({0, screen.y * 0.44f}, {screen.x, line * 1.5f}, Color::Clear(), countdown, line * 1.3f);

  Vec2 min, size;
  CloseButton(screen, min, size);
  const bool early = remaining_ > 0;
  put(min, size, early ? Color::Hex(0x55606c) : Color::Hex(0x3fae5a),
      early && rewarded ? "Close (no reward)" : "Close", size.y * 0.45f);
  out.resize(n);
}

}  // namespace upshot
