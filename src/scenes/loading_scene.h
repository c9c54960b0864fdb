#pragma once
// "Loading": the loading screen's look alone, at its first moment (the bar empty, the logo not
// yet grown in). The window shows it the moment it can draw, while "Main", which opens with the
// same screen, is still to be loaded; it does nothing itself and never leaves by itself.

#include <string_view>

namespace upshot {

class Scene;

inline constexpr std::string_view kLoadingScene = "Loading";

/// Whether the scene `name` opens with the loading screen, so that "Loading" can stand in for
/// its first frame.
inline bool OpensWithLoadingScreen(std::string_view name) { return name == "Main"; }

void BuildLoadingScene(Scene& scene);

}  // namespace upshot
