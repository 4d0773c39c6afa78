/*
 * Judges whether a path may be written and puts the reason for a refusal into words.
 * OpenWritableFile opens first and then checks the descriptor it got, while WhyNotWritableFile
 * checks the name alone and opens nothing. Both share the wording helpers, so the same obstacle
 * reads the same from either.
 */
#include "platform/core/WritableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qb {

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

std::string NotRegular(mode_t mode) {
  std::string kind = KindOf(mode);
  if (kind == "not a regular file") return "it is " + kind;
  return "it is " + kind + ", not a regular file";
}

// "save/log" gives "save", "log" gives "." and "/log" gives "/".
std::string Folder(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string DescribeFileError(int err, const std::string& path) {
  if (err == ENOSPC) return "no space left on the device holding '" + Folder(path) + "'";
  if (err == EDQUOT) return "the disk quota of the folder '" + Folder(path) + "' is used up";
  return std::strerror(err);
}

Result<int> OpenWritableFile(const std::string& path, int flags) {
  // O_NONBLOCK makes a write-only open of a FIFO without a reader fail at once instead of waiting;
  // O_NOFOLLOW refuses a link in the last part of the path only.
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Kept now because lstat may overwrite errno.
    const int err = errno;
    struct stat st {};
    // The kernel's words for these (ELOOP, ENXIO, EISDIR) do not say what is in the way.
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Fail(NotRegular(st.st_mode));
    return Fail(DescribeFileError(err, path));
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the answer holds even if the name is replaced
  // meanwhile.
  if (fstat(fd, &st) != 0) {
    const std::string why = DescribeFileError(errno, path);
    close(fd);
    return Fail(why);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return Fail(NotRegular(st.st_mode));
  }
  // Non-blocking mode was needed only for the open; later writes should wait as usual.
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

std::string WhyNotWritableFile(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : DescribeFileError(errno, path);
  if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
  return "";
}

std::string ClipForLog(const std::string& text, std::size_t limit) {
  std::string out;
  std::size_t i = 0;
  // The limit is tested on the escaped output before each byte, so an escape begun at 79 of 80
  // ends at 83; the remainder counts source bytes.
  for (; i < text.size() && out.size() < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size() - i) + " more bytes)";
  return out;
}

}  // namespace qb
