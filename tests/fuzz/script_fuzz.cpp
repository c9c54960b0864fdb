// Any bytes as an input script: parsed or refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  upshot::ScriptedInput script;
  std::string error;
  const bool parsed = script.Parse(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!parsed && error.empty()) __builtin_trap();  // a refusal always says why
  if (error.size() > 400) __builtin_trap();       // and quotes no more than an excerpt
  return 0;
}
