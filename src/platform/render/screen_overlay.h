#pragma once
// Something drawn over the whole game by the platform itself (a full-screen advert, a banner),
// after the UI. While it wants the pointer, the game underneath gets none.

#include "platform/common/math.h"

#include <string>
#include <vector>

namespace upshot {

class Input;

/// One piece of an overlay's picture: a filled rectangle and/or a line of text centred in it.
/// Screen pixels, origin at the bottom-left corner, y up (as pointer positions).
struct OverlayShape {
  Vec2 min, size;
  Color fill = Color::Clear();
  std::string text;
  float textHeight = 0;  ///< px
  Color textColor = Color::White();
};

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  /// Runs before the engine's frame, after the backend has fed `input`: advances the overlay by
  /// `unscaledDelta` seconds of real time and, while it covers the game, takes the frame's
  /// pointer input (clearing it). `screen` is the screen size in pixels.
  virtual void Frame(Input& input, float unscaledDelta, Vec2 screen) = 0;
  /// The picture for a screen of `screen` pixels, back to front; empty when nothing shows.
  std::vector<OverlayShape> Shapes(Vec2 screen) const {
    std::vector<OverlayShape> shapes;
    ShapesInto(screen, shapes);
    return shapes;
  }
  /// The same into `out`, replacing what it held: a caller that keeps the list from frame to
  /// frame reuses its room and its texts' (a banner's frames allocate nothing).
  virtual void ShapesInto(Vec2 screen, std::vector<OverlayShape>& out) const = 0;
};

}  // namespace upshot
