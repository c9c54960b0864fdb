#pragma once
// What the browser's page may ask the running game: its state dump and where a UI object lies.
// The page's game never exits to write --dump-state, and the browser test touches UI objects by
// name, as the scripts tap them.

#include <nlohmann/json.hpp>

namespace upshot {

class Engine;

/// In the browser, answers the page's upshot_dump_state() (the dump as JSON text, listing
/// `labelProblems` before the audit of the frame now) and upshot_ui_rect(path) from `engine`;
/// both must outlive the page's calls. Does nothing on the desktop.
void ExposeToPage(Engine& engine, const nlohmann::json& labelProblems);

}  // namespace upshot
