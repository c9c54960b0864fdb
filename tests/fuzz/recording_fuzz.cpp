// Any bytes as a recorded run ({"seed", "now", "events"}): read with its seed and time, or
// refused with one short message. The first byte picks whether the rest is the whole file or
// only its events, so that the fuzzer also reaches deep into the events of a sound wrapper.
#include "app/scripted_input.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text =
      (data[0] & 1) != 0 ? "{\"seed\": 7, \"now\": \"2026-12-23T08:30:00\", \"events\": " + rest + "}" : rest;
  upshot::ScriptedInput recording;
  std::string error;
  const bool parsed = recording.Parse(text, &error);
  if (!parsed && error.empty()) __builtin_trap();  // a refusal always says why
  if (error.size() > 400 || error.find('\n') != std::string::npos) __builtin_trap();
  if (parsed) {
    uint64_t last = 1;
    for (const upshot::ScriptedInput::Step& step : recording.Steps()) {
      if (step.frame < last) __builtin_trap();  // played in order, from frame 1
      last = step.frame;
    }
  }
  return 0;
}
