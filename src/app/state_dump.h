#pragma once
// A JSON picture of the game at a moment (--dump-state): the scene, the run's flags and
// counters, the character, which panels show, the level layout and every stored value. The
// whole-game tests read it.

#include <filesystem>

#include <nlohmann/json.hpp>

namespace upshot {

class Engine;

nlohmann::json StateDump(Engine& engine);
/// Writes the dump to `file`; false when the file cannot be written.
bool WriteStateDump(Engine& engine, const std::filesystem::path& file);

}  // namespace upshot
