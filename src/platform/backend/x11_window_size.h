#pragma once
// The size an X11 window really has, asked of the X server rather than of SDL: without a
// window manager a fullscreen request changes nothing on the screen, while SDL already reports
// the screen's size.

#include <optional>

struct SDL_Window;

namespace upshot {

struct WindowPixels {
  int width = 0, height = 0;
};

/// The window's size on the X server; nullopt when it is not an X11 window or the server
/// cannot be asked (the call costs one round trip: for occasional checks only).
std::optional<WindowPixels> X11WindowSize(SDL_Window* window);

}  // namespace upshot
