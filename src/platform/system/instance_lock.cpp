/*
 * Guards a data directory with a non-blocking flock on a file in it. Acquire opens and locks the
 * descriptor, then hands it to the object, whose destructor closes it and so ends the lock.
 */
#include "platform/system/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace upshot {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& directory,
                                                    std::string* error) {
  const std::filesystem::path file = directory / "instance.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = fmt::format("cannot open the lock file {}: {}", file.string(),
                         std::error_code(errno, std::generic_category()).message());
    return nullptr;
  }
  int code = 0;
  do {
    // The lock belongs to this open of the file, so a second Acquire in the same process is
    // refused too.
    code = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (code != 0 && errno == EINTR);
  if (code != 0) {
    // Saved before close can change errno, since the message depends on it.
    const int why = errno;
    ::close(fd);
    *error = why == EWOULDBLOCK
                 ? fmt::format("already running with data directory {}", directory.string())
                 : fmt::format("cannot lock {}: {}", file.string(),
                               std::error_code(why, std::generic_category()).message());
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() { ::close(fd_); }

}  // namespace upshot
