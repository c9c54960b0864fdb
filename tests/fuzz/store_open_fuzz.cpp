// Any bytes as the store file (the first part) and its journal (after the marker "~~WAL~~"):
// the open either gives a store that reads and writes, or refuses by name. Never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/common/log.h"
#include "platform/system/sqlite_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    upshot::Log::BeginCapture(true);
    return fs::temp_directory_path() / ("upshot-fuzz-store-" + std::to_string(::getpid()));
  }();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kMarker = "~~WAL~~";
  const std::size_t marker = bytes.find(kMarker);
  const fs::path file = dir / "progress.sqlite3";
  std::ofstream(file, std::ios::binary) << bytes.substr(0, marker);
  if (marker != std::string_view::npos) {
    std::ofstream(fs::path(file) += "-wal", std::ios::binary) << bytes.substr(marker + kMarker.size());
  }
  std::string message;
  auto store = upshot::SqliteStore::Open(file, &message);
  if (store) {
    store->SetInt("MapLevel", 3);
    if (store->GetInt("MapLevel", 1) != 3) __builtin_trap();
    store->All();
  } else if (message.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  upshot::Log::EndCapture();
  upshot::Log::BeginCapture(true);
  return 0;
}
