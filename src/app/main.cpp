// The upshot binary: players start it to play; tests start it headless with scripts.

#include "app/game_app.h"
#include "app/options.h"
#include "platform/system/heap_tuning.h"

int main(int argc, char** argv) {
  upshot::ReturnLargeBlocksWhenFreed();
  upshot::ParseResult parsed = upshot::ParseOptions(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  return upshot::RunGame(parsed.options);
}
