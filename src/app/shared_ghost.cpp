#include "app/shared_ghost.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/system/page_link.h"
#include "platform/system/plain_file.h"
#include "progression/daily_climb.h"
#include "run/game_manager.h"
#include "run/ghost_share.h"
#include "run/run_state.h"

#include <iostream>

namespace upshot {
namespace {

/// What the player would race `found` on now: today's climb for a day's ghost, else their level.
GhostTarget ExpectedFor(const GhostRead& found) {
  GhostTarget expected;
  if (found.run && found.run->target.kind == GhostTarget::Kind::Daily) {
    expected.kind = GhostTarget::Kind::Daily;
    expected.level = 0;
    expected.daySeed = DailyClimb::SeedFor(DailyClimb::Today());
  } else {
    expected.level = RunState::SoundLevel(Prefs::Get(StoreKey::MapLevel));
  }
  return expected;
}

}  // namespace

bool OpenSharedGhost(const std::filesystem::path& file, std::string* message) {
  std::string bytes;
  if (file.empty()) {
    // The page's fragment may carry something else; only a ghost's is the game's business.
    const std::string fragment = PageFragment();
    if (!GhostShare::CarriesGhost(fragment)) return true;
    std::optional<std::string> carried = GhostShare::FragmentBytes(fragment);
    if (!carried) {
      *message = ghost_form::Message(GhostProblem::Damaged, nullptr, nullptr);
      return false;
    }
    bytes = std::move(*carried);
  } else {
    // A ghost of the longest run is some tens of kB: anything much larger is not one.
    PlainFile found = ReadPlainFile(file, 4 << 20);
    if (found.status != PlainFile::Status::kRead) {
      *message = found.problem.empty() ? "cannot be read" : found.problem;
      return false;
    }
    bytes = std::move(found.bytes);
  }
  const GhostRead any = ghost_form::Decode(bytes);
  const GhostRead read = any.run ? ghost_form::DecodeFor(bytes, ExpectedFor(any)) : any;
  if (!read.run) {
    *message = read.message;
    return false;
  }
  GhostShare::Race(read);
  return true;
}

void RaceSharedGhost(const std::filesystem::path& file) {
  if (std::string why; !OpenSharedGhost(file, &why)) {
    const std::string from = file.empty() ? "the link's ghost" : "--ghost " + file.string();
    std::cerr << "upshot: " << from << ": " << why << "\n";
    GhostShare::Tell("Ghost refused: " + why);
  }
}

}  // namespace upshot
