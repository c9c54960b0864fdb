#pragma once
// "WindowTest": a small fixed scene for the real-window test and for looking at the renderer:
// world sprites, a particle burst, a light, a clickable button and one label per script.

namespace upshot {

class Engine;

/// Registers the scene under the name "WindowTest". Its "Play" button prints the line
/// "button clicked" to stdout.
void RegisterWindowTestScene(Engine& engine);

}  // namespace upshot
