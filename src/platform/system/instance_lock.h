#pragma once
// One game per data directory: two games on one store would each write the values they
// hold in memory and move counters backwards.

#include <filesystem>
#include <memory>
#include <string>

namespace upshot {

/// An advisory lock (flock) on `<directory>/instance.lock`, held for the object's life. The
/// kernel drops it when the process dies, however it dies, so a crash never leaves the
/// directory locked.
class InstanceLock {
 public:
  /// Takes the lock; nullptr with `*error` set when another process holds it (the message
  /// then starts "already running") or the lock file cannot be opened.
  static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& directory, std::string* error);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace upshot
