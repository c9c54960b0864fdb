// The upshot binary: players start it to play; tests start it headless with scripts.

#include "app/game_app.h"
#include "app/options.h"
#include "platform/system/heap_tuning.h"

int main(int argc, char** argv) {
  upshot::ReturnLargeBlocksWhenFreed();
#ifdef __EMSCRIPTEN__
  // In the browser RunGame's frames go on after main has left (the page's refresh calls them)
  // on RunGame's stack frame, which stays reserved only if nothing between here and the page
  // unwinds the stack: no object with a destructor may be alive around the call.
  static upshot::ParseResult parsed;
  parsed = upshot::ParseOptions(argc, argv);
#else
  upshot::ParseResult parsed = upshot::ParseOptions(argc, argv);
#endif
  if (parsed.exitCode) return *parsed.exitCode;
  return upshot::RunGame(parsed.options);
}
