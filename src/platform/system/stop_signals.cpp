#include "platform/system/stop_signals.h"

#include <csignal>

namespace upshot {
namespace {

volatile std::sig_atomic_t caught = 0;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnStopSignal(int signal) {
  if (caught == signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  caught = signal;
}

}  // namespace

void StopSignals::Install() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted, so that a store write the signal lands in is finished, not failed.
  action.sa_flags = SA_RESTART;
  for (const int signal : kStopSignals) {
    // A signal the game was started ignoring stays ignored: nohup means the player wants the
    // game to outlive the terminal.
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

int StopSignals::Caught() { return caught; }

const char* StopSignals::Name(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}

}  // namespace upshot
