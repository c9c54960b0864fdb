#pragma once
// One run of the game: the platform services, the engine with its scenes, and the backend that
// drives the frames (a window, or none).

#include <memory>

#include "app/options.h"

namespace upshot {

/// Runs the game with these options; gives the process exit code.
int RunGame(const Options& options);

}  // namespace upshot
