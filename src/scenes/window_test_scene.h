#pragma once
// "WindowTest": a small fixed scene for the real-window test and for looking at the renderer:
// world sprites, a particle burst, a light, a clickable button and one label per script.

namespace upshot {

class Scene;

/// Builds the scene (registered as "WindowTest"). Its "Play" button prints the line
/// "button clicked" to stdout.
void BuildWindowTestScene(Scene& scene);

}  // namespace upshot
