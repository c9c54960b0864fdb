#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a closed terminal, a service manager, Ctrl+C) ask the
// game to end: they are caught, so that the game finishes its frame and ends as a quit does,
// with the store closed and anything unsaved named, instead of dying in the middle of a write.

namespace upshot {

class StopSignals {
 public:
  /// Catches the three signals from now on. Before SDL starts, so that it keeps ours (SDL
  /// only takes a signal nobody handles). A second signal of the same kind ends the game at
  /// once, as if it were not caught: a game stuck somewhere can still be stopped. A signal
  /// ignored when the game started (nohup) is left ignored.
  static void Install();
  /// The signal caught since Install, or 0.
  static int Caught();
  /// "SIGTERM", "SIGINT" or "SIGHUP".
  static const char* Name(int signal);
  /// The exit code of a game ended by `signal`: 128 + its number, as a shell reports a process
  /// the signal ended, so that a caller tells it from a finished run.
  static int ExitCode(int signal) { return 128 + signal; }
};

}  // namespace upshot
