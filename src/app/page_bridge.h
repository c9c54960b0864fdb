#pragma once
// What the browser's page may ask the running game: its state dump, where a UI object lies, and
// the pilot to hand over. The page's game never exits to write --dump-state, and the browser test
// touches UI objects by name, as the scripts tap them.

#include <nlohmann/json.hpp>

#include <functional>

namespace upshot {

class Engine;

/// In the browser, answers the page's upshot_dump_state() (the dump as JSON text, listing
/// `labelProblems` before the audit of the frame now) and upshot_ui_rect(path) from `engine`;
/// both must outlive the page's calls; upshot_pilot_leave() calls `pilotLeaves` (when set: a
/// game played by the pilot). Does nothing on the desktop.
void ExposeToPage(Engine& engine, const nlohmann::json& labelProblems, std::function<void()> pilotLeaves);

}  // namespace upshot
