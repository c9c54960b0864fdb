#pragma once
// A JSON picture of the game at a moment (--dump-state): the scene, the run's flags and
// counters, the character, which panels show, the level layout and every stored value. The
// whole-game tests read it.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace upshot {

class Engine;

/// `earlierLabelProblems`: what the label audit found at earlier moments (the script's
/// screenshots); the dump's "labelProblems" lists them, then those of the last frame.
nlohmann::json StateDump(Engine& engine, const nlohmann::json& earlierLabelProblems = nlohmann::json::array());
/// Writes the dump to `file`; false when the file cannot be written.
/// `extra`: more sections for the dump's top level (the window's frame times).
bool WriteStateDump(Engine& engine, const std::filesystem::path& file,
                    const nlohmann::json& earlierLabelProblems = nlohmann::json::array(),
                    const nlohmann::json& extra = nlohmann::json::object());
/// The label audit of the frame as it is now, one object per problem with the frame and the
/// screenshot taken of it (empty: none): {"frame", "screenshot", "kind", "path", "text", "detail"}.
nlohmann::json LabelProblems(Engine& engine, const std::string& screenshot);

}  // namespace upshot
