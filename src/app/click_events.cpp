/*
 * Finds a name in a fixed table of functions, one per event type, so that text known only at run
 * time can trigger an event whose type is set at compile time.
 */
#include "app/click_events.h"

#include <array>
#include <utility>

#include "foundation/event_manager.h"
#include "foundation/events.h"

namespace upshot {
namespace {

template <class T>
void Raise() {
  Tool::EventManager::TriggerEvent(T{});
}

using Raiser = void (*)();
// A new row needs the count raised too, or the build fails; a count too high leaves rows with an
// empty name and a null function.
constexpr std::array<std::pair<std::string_view, Raiser>, 6> kEvents{{
    {"ClickPlayDownEvent", &Raise<Tool::ClickPlayDownEvent>},
    {"ClickSetUpDownEvent", &Raise<Tool::ClickSetUpDownEvent>},
    {"ClickPauseDownEvent", &Raise<Tool::ClickPauseDownEvent>},
    {"ClickVoiceDownEvent", &Raise<Tool::ClickVoiceDownEvent>},
    {"ClickAudioDownEvent", &Raise<Tool::ClickAudioDownEvent>},
    {"ClickShockDownEvent", &Raise<Tool::ClickShockDownEvent>},
}};

Raiser Find(std::string_view name) {
  // The match is exact, case included.
  for (const auto& [n, raise] : kEvents)
    if (n == name) return raise;
  return nullptr;
}

}  // namespace

bool IsClickEventName(std::string_view name) { return Find(name) != nullptr; }

bool RaiseClickEvent(std::string_view name) {
  Raiser raise = Find(name);
  // Null for an unknown name, which must not be called.
  if (raise) raise();
  return raise != nullptr;
}

}  // namespace upshot
