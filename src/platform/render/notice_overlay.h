#pragma once
// A one-line notice drawn over whatever the game shows, by the backend rather than by any
// scene, so that trouble outside the game (progress that cannot be saved) is seen on every
// screen without each screen knowing about it.

#include <memory>
#include <string>
#include <string_view>

struct SDL_Texture;

namespace upshot {

class FontLibrary;
class Renderer;
class TextRenderer;

class NoticeOverlay {
 public:
  NoticeOverlay();
  ~NoticeOverlay();
  NoticeOverlay(const NoticeOverlay&) = delete;
  NoticeOverlay& operator=(const NoticeOverlay&) = delete;

  /// Draws `text` in a dark red band across the top of the frame; nothing for an empty text.
  /// Call after the frame is drawn and before it is shown; always with the same renderer.
  void Draw(Renderer& renderer, std::string_view text);

 private:
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextRenderer> text_;
  std::string shown_;  ///< the text `texture_` holds
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace upshot
