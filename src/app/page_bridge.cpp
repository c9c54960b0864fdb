#include "app/page_bridge.h"

#ifdef __EMSCRIPTEN__
#include "app/shared_ghost.h"
#include "app/state_dump.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

#include <emscripten/emscripten.h>

#include <string>

namespace upshot {
namespace {

Engine* pageEngine = nullptr;
const nlohmann::json* pageLabelProblems = nullptr;
std::function<void()> pagePilotLeaves;

}  // namespace

void ExposeToPage(Engine& engine, const nlohmann::json& labelProblems, std::function<void()> pilotLeaves) {
  pageEngine = &engine;
  pageLabelProblems = &labelProblems;
  pagePilotLeaves = std::move(pilotLeaves);
}

}  // namespace upshot

extern "C" {

/// The state dump of the game as it is now, as JSON text ("{}" before the game runs). Valid
/// until the next call.
EMSCRIPTEN_KEEPALIVE const char* upshot_dump_state() {
  static std::string text;
  text =
      upshot::pageEngine ? upshot::StateDump(*upshot::pageEngine, *upshot::pageLabelProblems).dump() : "{}";
  return text.c_str();
}

/// Where the UI object at name path `path` lies now, in drawable pixels from the bottom left:
/// {"x", "y", "width", "height", "screenWidth", "screenHeight", "shows"}; "null" when there is
/// none. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* upshot_ui_rect(const char* path) {
  static std::string text;
  using namespace upshot;
  const Scene* scene = pageEngine && path ? pageEngine->ActiveScene() : nullptr;
  const SceneObject* target = scene ? scene->Find(path) : nullptr;
  const auto* rect = target ? target->GetComponent<RectTransform>() : nullptr;
  if (!rect) return "null";
  const Rect r = rect->ScreenRect();
  const Vec2 screen = pageEngine->ScreenSize();
  text = nlohmann::json{{"x", r.x},
                        {"y", r.y},
                        {"width", r.width},
                        {"height", r.height},
                        {"screenWidth", screen.x},
                        {"screenHeight", screen.y},
                        {"shows", target->ActiveInHierarchy()}}
             .dump();
  return text.c_str();
}

/// The address's fragment changed in the open page (a friend's link pasted into it): its ghost
/// is raced from the next run on, or refused as at the start.
EMSCRIPTEN_KEEPALIVE void upshot_page_link_changed() { upshot::RaceSharedGhost({}); }

/// The pilot plays the run under way to its end, then leaves the screens to the page's touches.
EMSCRIPTEN_KEEPALIVE void upshot_pilot_leave() {
  if (upshot::pagePilotLeaves) upshot::pagePilotLeaves();
}

}  // extern "C"

#else

namespace upshot {

void ExposeToPage(Engine&, const nlohmann::json&, std::function<void()>) {}

}  // namespace upshot

#endif
