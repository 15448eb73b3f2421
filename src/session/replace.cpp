#include "session/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// As many links in a row as the system itself follows before it gives up.
const int Most_Links = 40;

// Turns `path` into the file its chain of symbolic links ends on (a link to nothing yet
// ends on the name it points to, which the write then creates). False with errno set
// when the chain cannot be followed (a loop, a folder that may not be read).
bool Follow_Links(std::string& path) {
  for (int hop = 0; hop < Most_Links; hop++) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return errno == EINVAL || errno == ENOENT;  // no link, or nothing there
    target[length] = '\0';
    // A relative link points from the folder that holds it.
    const size_t slash = path.rfind('/');
    path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  errno = ELOOP;
  return false;
}

// Writes `text` to a fresh file at `part` and makes it durable; `mode` (unless -1) gives
// it the permission bits of the file it will replace. 0 or the errno of the failure.
int Write_Durably(const std::string& part, const std::string& text, int mode) {
  const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  for (size_t done = 0; error == 0 && done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno != EINTR) error = errno;
    if (wrote > 0) done += static_cast<size_t>(wrote);
  }
  struct stat info;
  // Only a plain file of our own making gets the mode (never what a stray link reaches).
  if (error == 0 && mode >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fchmod(fd, mode) != 0)
    error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

std::string GV_Replace_File(const char* path, const std::string& text) {
  std::string target = path;
  if (!Follow_Links(target)) return strerror(errno);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return strerror(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return "not a plain file";
  // A rename asks only the folder's permission: the file's own is asked here, so a
  // file the player made read-only stays.
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return strerror(errno);
  const std::string part = target + ".part";
  int error = Write_Durably(part, text, exists ? static_cast<int>(old.st_mode & 0777) : -1);
  if (error == 0 && rename(part.c_str(), target.c_str()) != 0) error = errno;
  if (error == 0) return "";
  remove(part.c_str());
  return strerror(error);
}

FILE* GV_Open_Kept_File(const char* path, std::string& why) {
  // Without O_NONBLOCK the open itself of a FIFO waits for a writer that never comes.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = strerror(errno);
    return nullptr;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a plain file";
    close(fd);
    return nullptr;
  }
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    why = strerror(errno);
    close(fd);
  }
  return file;
}
