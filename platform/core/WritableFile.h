// Opening the files the game writes (its store, logs, outbox, lock, screenshots). Only a
// regular file, or a name that does not exist yet, is ever opened: a FIFO, a device, a
// directory or a symbolic link put in its place is refused with a reason, and nothing
// on the way can block (a FIFO without a reader would otherwise stop the game).
#pragma once

#include <string>

#include "platform/core/Result.h"

namespace qb {

// Opens `path` with `flags` (O_WRONLY or O_RDWR, O_APPEND, O_CREAT, ...) plus
// O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, mode 0644 when created. Gives the descriptor
// (back in blocking mode), or what is wrong with the file.
Result<int> OpenWritableFile(const std::string& path, int flags);

// For a file someone else opens by name (SQLite): "" when `path` is absent or a regular
// file, else why it may not be written.
std::string WhyNotWritableFile(const std::string& path);

// A failed call's errno in words, said plainly where the usual words mislead: a full
// disk names the folder whose device is full.
std::string DescribeFileError(int err, const std::string& path);

// At most `limit` bytes of a stored string for a log line, with control bytes escaped,
// and how much was left out.
std::string ClipForLog(const std::string& text, std::size_t limit = 80);

}  // namespace qb
