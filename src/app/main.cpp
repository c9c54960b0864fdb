// The upshot binary: players start it to play; tests start it headless with scripts.

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  upshot::ParseResult parsed = upshot::ParseOptions(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  return upshot::RunGame(parsed.options);
}
