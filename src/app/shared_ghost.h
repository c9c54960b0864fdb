#pragma once
// A friend's ghost handed to the game: a file named by --ghost, or the browser page's link.

#include <filesystem>
#include <string>

namespace upshot {

/// Opens the ghost in `file` (or, with an empty name, the page link's fragment, if any) for what
/// the player would play now: its level, or today's climb for a day's ghost. Taken, it is raced;
/// refused, `*message` says why (and false). True with nothing to open.
bool OpenSharedGhost(const std::filesystem::path& file, std::string* message);
/// OpenSharedGhost, a refusal said on stderr and on screen ("Ghost refused: ...").
void RaceSharedGhost(const std::filesystem::path& file);

}  // namespace upshot
