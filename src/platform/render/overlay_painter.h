#pragma once
// Draws a ScreenOverlay's shapes straight onto an SDL renderer, over everything else.

#include "platform/common/math.h"
#include "platform/ui/screen_overlay.h"

#include <vector>

struct SDL_Renderer;

namespace upshot {

class TextRenderer;

/// Draws `shapes` (screen pixels, y up) on a screen of `screen` px whose output holds `scale`
/// output pixels per screen pixel. Texts are rendered afresh: overlays are few and short.
void DrawOverlayShapes(SDL_Renderer* sdl, TextRenderer& text, const std::vector<OverlayShape>& shapes,
                       Vec2 screen, Vec2 scale);

}  // namespace upshot
