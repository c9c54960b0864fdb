// What the browser page calls in the game (scripts/web's page script): the page's own events that
// SDL does not turn into the game's.

#ifdef __EMSCRIPTEN__
#include "platform/backend/sdl_backend.h"

#include <emscripten/emscripten.h>

extern "C" {

/// The page is being hidden: one frame now, so that the game pauses the run and holds its
/// music before the page's refresh stops.
EMSCRIPTEN_KEEPALIVE void upshot_page_hidden() {
  if (upshot::SdlBackend* backend = upshot::SdlBackend::Running()) backend->FrameNow();
}

/// The back gesture or button: the game's back (the topmost panel closes, a run pauses).
EMSCRIPTEN_KEEPALIVE void upshot_page_back() {
  if (upshot::SdlBackend* backend = upshot::SdlBackend::Running()) backend->PressBack();
}

}  // extern "C"
#endif
