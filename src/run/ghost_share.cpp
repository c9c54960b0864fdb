#include "run/ghost_share.h"

#include "foundation/prefs.h"
#include "platform/common/byte_codec.h"
#include "platform/common/log.h"
#include "platform/system/page_link.h"
#include "run/game_manager.h"
#include "run/ghost_racer.h"
#include "run/ghost_recorder.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>

namespace upshot {
namespace {

struct Told {
  std::mutex lock;
  std::string text;
  std::optional<std::chrono::steady_clock::time_point> until;  ///< none until first shown
};
Told& Telling() {
  static Told told;
  return told;
}
constexpr std::chrono::seconds kTellFor{6};

}  // namespace

std::string GhostShare::Share(std::string_view key, std::string_view stem) {
  const std::string text = Prefs::GetString(key);
  GhostRead read = text.empty() ? GhostRead{} : ghost_form::FromText(text);
  if (!read.run) return "No ghost to share yet: finish the climb first";
  if (OfferPageLink(Fragment(*read.run))) return "Ghost link ready to share";
  // Never into whatever folder the game happened to be started from.
  if (folder.empty()) return "No folder to save ghosts in";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / (std::string(stem) + ".ghost");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string bytes = ghost_form::Encode(*read.run);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return "Could not write the ghost to " + file.string();
  Log::Info("ghost shared as {}", file.string());
  return "Ghost saved to " + file.string();
}

std::string GhostShare::ShareLevel(int level) {
  return Share(GhostRecorder::LevelKey(level), "upshot-level-" + std::to_string(level));
}

void GhostShare::ShareWonLevel() {
  // The level the last run played: the victory has raised the level in play by the time its
  // window offers the share.
  const GhostRecorder* recorder = GhostRecorder::Existing();
  Tell(ShareLevel(recorder ? recorder->Target().level : GameManager::Level()));
}

std::string GhostShare::Fragment(const GhostRun& run) {
  return std::string(kFragmentKey) + byte_codec::ToBase64(ghost_form::Encode(run), /*url=*/true);
}

std::optional<std::string> GhostShare::FragmentBytes(std::string_view fragment) {
  if (!CarriesGhost(fragment)) return std::nullopt;
  return byte_codec::FromBase64(fragment.substr(kFragmentKey.size()));
}

void GhostShare::Race(const GhostRead& read) {
  if (read.run) GhostRacer::shared = read.run;
}

void GhostShare::Tell(std::string message) {
  Told& told = Telling();
  const std::lock_guard hold(told.lock);
  told.text = std::move(message);
  told.until.reset();
}

std::string GhostShare::Notice() {
  Told& told = Telling();
  const std::lock_guard hold(told.lock);
  // Its few seconds run from the first time it is shown: a refusal told at the start, before
  // the loading screens, is still read.
  const auto now = std::chrono::steady_clock::now();
  if (!told.until) told.until = now + kTellFor;
  if (now >= *told.until) return {};
  return told.text;
}

}  // namespace upshot
