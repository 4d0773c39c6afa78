// The SQLite preferences store: opening (and setting aside unreadable files), the
// in-memory view, and the per-frame commit.
#include "platform/services/SqlitePrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/WritableFile.h"

namespace qb {

namespace {

// The schema this store writes. Values are stored untyped: SQLite keeps each as the
// INTEGER or TEXT it was bound as, which is how an int key and a string key differ.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* UPSERT = "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)";
// A commit that finds the file locked by another process waits this long, then retries
// next frame: long enough to ride out a checkpoint, short enough not to stall a frame.
constexpr int BUSY_TIMEOUT_MS = 100;

enum class Verdict { Ok, Unreadable, Fatal };

struct Probe {
  Verdict verdict = Verdict::Ok;
  std::string reason;
  int sysErrno = 0;  // the system's errno behind a failure, when SQLite kept one
};

// SQLite's words for "these bytes are not a database we can read", as opposed to
// "we could not get at the file" (permissions, locks, I/O), which must never lead to
// the file being moved.
bool IsUnreadable(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Probe Fail(sqlite3* db, int rc) {
  int sys = sqlite3_system_errno(db);
  // SQLite says "disk I/O error" for a write the full disk refused.
  if ((rc & 0xff) == SQLITE_FULL) sys = ENOSPC;
  return {IsUnreadable(rc) ? Verdict::Unreadable : Verdict::Fatal, sqlite3_errmsg(db), sys};
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int PrepareCode() const { return _rc; }
  sqlite3_stmt* get() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// Runs a statement to its end; `row` sees each result row.
template <typename RowFn>
int RunAll(sqlite3* db, const char* sql, RowFn row) {
  Statement s(db, sql);
  if (s.PrepareCode() != SQLITE_OK) return s.PrepareCode();
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) row(s.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Probe CheckIntegrity(sqlite3* db) {
  std::vector<std::string> problems;
  int rc = RunAll(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) { problems.push_back(ColumnText(s, 0)); });
  if (rc != SQLITE_OK) return Fail(db, rc);
  if (problems.size() == 1 && problems[0] == "ok") return {};
  return {Verdict::Unreadable, "damaged: " + (problems.empty() ? std::string("no check result") : problems[0])};
}

// Accepts an empty database (a new file) or one whose prefs table is ours; `hasTable`
// says which.
Probe CheckSchema(sqlite3* db, bool& hasTable) {
  hasTable = false;
  std::vector<std::string> tables;
  int rc = RunAll(db, "SELECT name FROM sqlite_master WHERE type = 'table'",
                  [&](sqlite3_stmt* s) { tables.push_back(ColumnText(s, 0)); });
  if (rc != SQLITE_OK) return Fail(db, rc);
  if (tables.empty()) return {};
  bool hasPrefs = false;
  std::string names;
  for (const std::string& t : tables) {
    hasPrefs = hasPrefs || t == "prefs";
    names += (names.empty() ? "" : ", ") + t;
  }
  if (!hasPrefs) return {Verdict::Unreadable, "a database without a prefs table (tables: " + names + ")"};

  std::string columns;
  bool keyIsPrimary = false;
  rc = RunAll(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
    std::string name = ColumnText(s, 1);
    if (name == "key" && sqlite3_column_int(s, 5) == 1) keyIsPrimary = true;
    columns += (columns.empty() ? "" : ", ") + name;
  });
  if (rc != SQLITE_OK) return Fail(db, rc);
  if (columns != "key, value" || !keyIsPrimary)
    return {Verdict::Unreadable, "a prefs table with columns (" + columns + "), expected (key, value) keyed by key"};
  hasTable = true;
  return {};
}

Probe Configure(sqlite3* db) {
  // WAL keeps each commit atomic against a kill without an fsync per frame; where the
  // file system cannot do WAL, SQLite stays in its rollback journal, which is as safe.
  int rc = RunAll(db, "PRAGMA journal_mode = WAL", [](sqlite3_stmt*) {});
  if (rc != SQLITE_OK) return Fail(db, rc);
  rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  rc = sqlite3_exec(db, CREATE_TABLE, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  return {};
}

// Loads ints and texts into `values`; anything else goes to `foreign(key, found, asInt)`.
template <typename Values, typename ForeignFn>
Probe LoadAll(sqlite3* db, Values& values, ForeignFn foreign) {
  int rc = RunAll(db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
    std::string key = ColumnText(s, 0);
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        // Only this store writes the file, and it writes 32-bit ints; a value out of
        // range was put there by hand and is never wrapped.
        if (v >= INT_MIN && v <= INT_MAX)
          values[key] = static_cast<int>(v);
        else
          foreign(key, "the integer " + std::to_string(v) + " (outside the int range)", std::optional<int>());
        break;
      }
      case SQLITE_TEXT: values[key] = ColumnText(s, 1); break;
      case SQLITE_FLOAT: {
        double v = sqlite3_column_double(s, 1);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        std::optional<int> exact;
        if (std::isfinite(v) && v == std::floor(v) && v >= INT_MIN && v <= INT_MAX) exact = static_cast<int>(v);
        foreign(key, std::string("a real (") + buf + ")", exact);
        break;
      }
      case SQLITE_BLOB:
        foreign(key, "a blob of " + std::to_string(sqlite3_column_bytes(s, 1)) + " bytes", std::optional<int>());
        break;
      default: foreign(key, "NULL", std::optional<int>()); break;
    }
  });
  if (rc != SQLITE_OK) return Fail(db, rc);
  return {};
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// SQLite's companion files: a stale one left beside a fresh store would be replayed
// into it, so they move with the main file.
constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames the store and its companions to an unused "<path>.corrupt-<timestamp>", and
// gives that name.
Result<std::string> MoveAside(const std::string& path) {
  std::string base = path + ".corrupt-" + Timestamp();
  std::string aside = base;
  for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-journal"); ++n)
    aside = base + "-" + std::to_string(n);
  // Companions first: should a rename fail, the unreadable main file stays where the
  // next start finds it again, and no stale companion is left for a fresh store.
  std::error_code ec;
  for (const char* suffix : COMPANIONS) {
    if (!Exists(path + suffix)) continue;
    std::filesystem::rename(path + suffix, aside + suffix, ec);
    if (ec) return qb::Fail("cannot move '" + path + suffix + "' aside: " + ec.message());
  }
  std::filesystem::rename(path, aside, ec);
  if (ec) return qb::Fail("cannot move it aside to '" + aside + "': " + ec.message());
  return aside;
}

std::string OpenError(const std::string& path, const std::string& why) {
  return "cannot open the preferences store '" + path + "': " + why;
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The lock a store holds for as long as it is open; closed when the owner goes.
struct LockFile {
  int fd = -1;
  ~LockFile() {
    if (fd >= 0) close(fd);
  }
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

}  // namespace

Result<SqlitePrefs::Opened> SqlitePrefs::Open(const std::string& path) {
  std::string notice;
  const std::string folder = FolderOf(path);
  // A folder that refuses a new file says more than the errno of the first file tried.
  auto cannotCreate = [&](const std::string& file) {
    if (Exists(file) || access(folder.c_str(), W_OK | X_OK) == 0) return std::string();
    return "the folder '" + folder + "' does not let us create it (" + std::strerror(errno) + ")";
  };

  // One game per data folder: two games saving into one store each write their own
  // wallet over the other's.
  const std::string lockPath = path + ".lock";
  LockFile lock;
  Result<int> lockFd = OpenWritableFile(lockPath, O_RDWR | O_CREAT);
  if (!lockFd) {
    std::string folderWhy = cannotCreate(lockPath);
    return qb::Fail(
        OpenError(path, folderWhy.empty() ? "its lock file '" + lockPath + "' cannot be used: " + lockFd.Error() : folderWhy));
  }
  lock.fd = *lockFd;
  if (flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      return qb::Fail("the data folder '" + folder + "' is in use by another quorble (it holds '" + lockPath +
                          "'); close that one, or give this one another --data-dir",
                      FailureKind::InUse);
    }
    return qb::Fail(OpenError(path, "cannot lock '" + lockPath + "': " + std::strerror(errno)));
  }

  for (int attempt = 0; attempt < 2; ++attempt) {
    // SQLite opens these by name and would block on a FIFO or write through a link.
    for (const std::string& file : {path, path + "-wal", path + "-shm", path + "-journal"}) {
      std::string notRegular = WhyNotWritableFile(file);
      if (!notRegular.empty()) {
        return qb::Fail(OpenError(path, "'" + file + "': " + notRegular));
      }
    }
    // The lock file alone is only a name: someone clearing a "stale" lock would let a
    // second game in. The store file itself is locked too, so whatever happens to the
    // files around it, one game at a time writes it. (flock and SQLite's own fcntl
    // locks do not meet; this descriptor stays open until SQLite has closed the file,
    // since closing any descriptor of it would drop SQLite's locks.)
    LockFile storeLock;
    Result<int> storeFd = OpenWritableFile(path, O_RDONLY | O_CREAT);  // read-only files are judged below
    if (!storeFd) {
      std::string folderWhy = cannotCreate(path);
      return qb::Fail(OpenError(path, folderWhy.empty() ? storeFd.Error() : folderWhy));
    }
    storeLock.fd = *storeFd;
    if (flock(storeLock.fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        return qb::Fail("the data folder '" + folder + "' is in use by another quorble (it holds '" + path +
                            "'); close that one, or give this one another --data-dir",
                        FailureKind::InUse);
      }
      return qb::Fail(OpenError(path, std::string("cannot lock it: ") + std::strerror(errno)));
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
      std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      // SQLite's last errno is from its read-only retry; a folder that refuses a new
      // file is the likelier story, so ask the folder itself.
      std::string folderWhy = cannotCreate(path);
      int err = db ? sqlite3_system_errno(db) : 0;
      if (!folderWhy.empty())
        why = folderWhy;
      else if (err == ENOSPC || (rc & 0xff) == SQLITE_FULL)
        why = DescribeFileError(ENOSPC, path);
      else if (err)
        why += std::string(" (") + std::strerror(err) + ")";
      sqlite3_close(db);
      return qb::Fail(OpenError(path, why));
    }
    // SQLite quietly falls back to read-only for a file it may not write; every save
    // would then fail, so say so now instead.
    if (sqlite3_db_readonly(db, "main") == 1) {
      sqlite3_close(db);
      return qb::Fail(OpenError(path, "the file is read-only"));
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // Until the file has proved readable, nothing may write to it or its companions:
    // SQLite's checkpoint on close would otherwise delete a -wal it found no use for,
    // and switching the journal mode writes to the main file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto prefs = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(path, db));
    bool hasTable = false;
    Probe probe = CheckIntegrity(db);
    if (probe.verdict == Verdict::Ok) probe = CheckSchema(db, hasTable);
    if (probe.verdict == Verdict::Ok && hasTable) {
      SqlitePrefs* p = prefs.get();
      probe = LoadAll(db, p->_values, [p](const std::string& key, std::string found, std::optional<int> asInt) {
        p->_foreign[key] = Foreign{std::move(found), asInt};
      });
    }
    if (probe.verdict == Verdict::Ok) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
      probe = Configure(db);
    }
    if (probe.verdict == Verdict::Ok) {
      rc = sqlite3_prepare_v3(db, UPSERT, -1, SQLITE_PREPARE_PERSISTENT, &prefs->_upsert, nullptr);
      if (rc != SQLITE_OK) probe = Fail(db, rc);
    }
    if (probe.verdict == Verdict::Ok) {
      prefs->_lockFd = lock.Release();
      prefs->_storeLockFd = storeLock.Release();
      return Opened{std::move(prefs), std::move(notice)};
    }
    prefs.reset();  // closes the file before it is renamed (and before storeLock lets go)
    if (probe.verdict == Verdict::Fatal || attempt > 0) {
      return qb::Fail(OpenError(path, probe.sysErrno == ENOSPC ? DescribeFileError(ENOSPC, path) : probe.reason));
    }
    Result<std::string> aside = MoveAside(path);
    if (!aside) return qb::Fail(OpenError(path, "it is not a readable store (" + probe.reason + ") and " + aside.Error()));
    notice = "[Prefs] The preferences store '" + path + "' was not readable (" + probe.reason + "); moved it aside to '" +
             *aside + "' and started a fresh store.";
  }
  // Not reached: the second attempt either opens the store or fails above.
  return qb::Fail(OpenError(path, "it stayed unreadable after a fresh start"));
}

SqlitePrefs::SqlitePrefs(std::string path, sqlite3* db) : _path(std::move(path)), _db(db) {}

SqlitePrefs::~SqlitePrefs() {
  // A failure here (out of memory, the as-found copy) must not leave the store open or
  // its lock held, so whatever is thrown is reported and the handles still close.
  try {
    // Writes made after the last frame ended (teardown) are still the player's.
    if (_upsert) Save();
    // The log may be gone by now; stderr is not.
    if (!_dirty.empty() && !_unsavedReported)
      std::cerr << "[Prefs] Quitting with " << _dirty.size() << " changes not saved to '" << _path << "' (" << _lastError
                << "): " << PendingSummary() << "\n";
  } catch (const std::exception& e) {
    // No string is built here: that could run out of memory again.
    std::fprintf(stderr, "[Prefs] Quitting without the last save to '%s': %s\n", _path.c_str(), e.what());
  } catch (...) {
    std::fputs("[Prefs] Quitting without the last save: an unknown failure\n", stderr);
  }
  sqlite3_finalize(_upsert);
  sqlite3_close(_db);
  if (_storeLockFd >= 0) close(_storeLockFd);
  if (_lockFd >= 0) close(_lockFd);  // last: nobody may open the store while it is still ours
}

bool SqlitePrefs::HasKey(const std::string& key) const { return _values.count(key) != 0 || _foreign.count(key) != 0; }

int SqlitePrefs::GetInt(const std::string& key, int defaultValue) const {
  return ReadPrefsIntReporting(_values, _foreign, key, defaultValue,
                               [this](const std::string& k, const std::string& found, const std::string& used,
                                      const PrefsValue& value) { ReportWrongType(k, found, used, value); });
}

std::string SqlitePrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  return ReadPrefsStringReporting(_values, _foreign, key, defaultValue,
                                  [this](const std::string& k, const std::string& found, const std::string& used,
                                         const PrefsValue& value) { ReportWrongType(k, found, used, value); });
}

void SqlitePrefs::ReportWrongType(const std::string& key, const std::string& found, const std::string& used,
                                  std::optional<Value> repair) const {
  if (repair) _repairs.emplace(key, std::move(*repair));
  if (!_reported.insert(key).second) return;
  if (!_copyKept) _copyBeforeCommit = true;
  const std::string line = "[Prefs] '" + ClipForLog(key) + "' in '" + _path + "' holds " + found + "; using " + used + ".";
  std::cerr << line << "\n";
  if (_log) _log->Write(line);
}

void SqlitePrefs::KeepCopyAsFound() {
  _copyBeforeCommit = false;
  const std::string base = _path + ".as-found-" + Timestamp();
  std::string copy = base;
  for (int n = 2; Exists(copy); ++n) copy = base + "-" + std::to_string(n);
  Statement s(_db, "VACUUM INTO ?1");
  int rc = s.PrepareCode();
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(s.get(), 1, copy.data(), static_cast<int>(copy.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(s.get());
  }
  std::string line;
  if (rc == SQLITE_DONE || rc == SQLITE_OK) {
    _copyKept = true;
    line = "[Prefs] Kept a copy of '" + _path + "' as it was found, before saving over its wrong-typed values: '" + copy + "'.";
  } else {
    const std::string why = sqlite3_errmsg(_db);
    if (why == _copyFailure) return;
    _copyFailure = why;
    line = "[Prefs] Could not keep a copy of '" + _path + "' as it was found (" + why +
           "); its wrong-typed values stay as they are until a copy can be made.";
  }
  std::cerr << line << "\n";
  if (_log) _log->Write(line);
  if (_copyKept) DropOldCopies();
}

void SqlitePrefs::DropOldCopies() {
  namespace fs = std::filesystem;
  const fs::path store(_path);
  const std::string prefix = store.filename().string() + ".as-found-";
  std::vector<std::string> copies;
  std::error_code ec;
  for (fs::directory_iterator it(store.parent_path().empty() ? "." : store.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0 && it->is_regular_file(ec)) copies.push_back(it->path().string());
  }
  if (copies.size() <= MAX_AS_FOUND_COPIES) return;
  // Their names carry the time they were made, so the first in order are the oldest.
  std::sort(copies.begin(), copies.end());
  for (std::size_t i = 0; i + MAX_AS_FOUND_COPIES < copies.size(); ++i) {
    if (!fs::remove(copies[i], ec)) continue;
    const std::string line = "[Prefs] Removed the oldest copy as found, '" + copies[i] + "', keeping the latest " +
                             std::to_string(MAX_AS_FOUND_COPIES) + ".";
    std::cerr << line << "\n";
    if (_log) _log->Write(line);
  }
}

std::string SqlitePrefs::PendingSummary() const {
  constexpr std::size_t SHOWN = 20;
  std::string out;
  std::size_t n = 0;
  for (const std::string& key : _dirty) {
    if (n++ == SHOWN) {
      out += ", and " + std::to_string(_dirty.size() - SHOWN) + " more";
      break;
    }
    const Value& v = _values.at(key);
    out.append(out.empty() ? "" : ", ").append(ClipForLog(key)).append("=");
    if (std::holds_alternative<int>(v))
      out.append(std::to_string(std::get<int>(v)));
    else
      out.append("'").append(ClipForLog(std::get<std::string>(v), 40)).append("'");
  }
  return out;
}

void SqlitePrefs::SetInt(const std::string& key, int value) { Set(key, value); }

void SqlitePrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void SqlitePrefs::Set(const std::string& key, Value value) {
  auto f = _foreign.find(key);
  if (f != _foreign.end()) {
    ReportWrongType(key, f->second.found, "the new value written over it");
    _foreign.erase(f);
  }
  _repairs.erase(key);  // the game's own value goes over it instead
  if (StorePrefsValue(_values, key, std::move(value))) _dirty.insert(key);
}

void SqlitePrefs::Save() {
  if (!_repairs.empty()) {
    // Saved over at once, so the next launch neither reports them nor copies the file
    // again; but only once the file as found is kept.
    if (!_copyKept) KeepCopyAsFound();
    if (_copyKept) {
      for (auto& [key, value] : _repairs) {
        _foreign.erase(key);
        if (StorePrefsValue(_values, key, value)) _dirty.insert(key);
      }
      _repairs.clear();
    }
  }
  if (_dirty.empty()) return;
  if (_copyBeforeCommit && !_copyKept) KeepCopyAsFound();
  _copyBeforeCommit = false;
  auto fail = [this](const std::string& what) {
    const int rc = sqlite3_extended_errcode(_db);
    _lastError = what + ": " +
                 ((rc & 0xff) == SQLITE_FULL || sqlite3_system_errno(_db) == ENOSPC ? DescribeFileError(ENOSPC, _path)
                                                                                    : std::string(sqlite3_errmsg(_db)));
    sqlite3_reset(_upsert);
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  };
  if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
  for (const std::string& key : _dirty) {
    const Value& value = _values.at(key);
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(_upsert, 2, *i);
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_text(_upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    if (rc != SQLITE_DONE) return fail("write of '" + key + "'");
  }
  if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
  _dirty.clear();
  _lastError.clear();
}

void SqlitePrefs::SaveAndReport(Engine& engine) {
  Save();
  if (_lastError.empty() || _lastError == _lastReported) {
    if (_lastError.empty()) _lastReported.clear();
    return;
  }
  _lastReported = _lastError;
  std::string line = "[Prefs] Could not save to '" + _path + "' (" + _lastError + "); " + std::to_string(_dirty.size()) +
                     " changed keys kept, retrying each frame.";
  std::cerr << line << "\n";
  engine.Log().Write(line);
}

void SqlitePrefs::EndFrame(Engine& engine) { SaveAndReport(engine); }

void SqlitePrefs::OnQuit(Engine& engine) {
  SaveAndReport(engine);
  if (_dirty.empty()) return;
  // The player is told what this run could not keep, not only that saving failed.
  const std::string line = "[Prefs] Quitting with " + std::to_string(_dirty.size()) + " changes not saved to '" + _path + "' (" +
                           _lastError + "): " + PendingSummary();
  std::cerr << line << "\n";
  engine.Log().Write(line);
  _unsavedReported = true;
}

}  // namespace qb
