// The preferences store on disk: one SQLite file of int and string values by key.
//
// Reads and writes go to an in-memory view, so a write is seen at once by every later
// read. The writes of one frame reach the file together as one transaction when the
// engine ends the frame (and at quit), so a process killed at any moment leaves the
// file as it was after some whole frame. The file runs in WAL mode with
// synchronous=NORMAL: a commit costs no fsync (a killed process loses nothing the OS
// already has), and a power cut can only drop the last few frames, never tear one.
//
// A file that is not a readable store (garbage, truncated, someone else's schema) is
// renamed aside to "<file>.corrupt-<timestamp>" and a fresh store starts; Open reports
// that in `notice` for the caller to print. Nothing is ever deleted.
//
// One game per data folder: Open takes an exclusive lock on "<file>.lock" and on the
// store file itself (flock, so the system drops it when the process ends, however it
// ends; the store's own lock holds even when the lock file is deleted or replaced); a
// second store on the same file is refused with `inUse` set. Every file of the store must be a regular
// file or absent.
//
// A value stored in a type the reader does not ask for (text where an int is read, a
// real, a blob, NULL, an integer past 32 bits) is reported once, in one line on stderr
// and in the log, naming the key, what was found and the value used: a value that is
// exactly a number of the asked type in another form (text "500", the real 500.0, the
// int 7 read as text) is used as that; anything else reads as the caller's default.
// Before the first commit after such a report, the file as found is copied aside to
// "<file>.as-found-<timestamp>", and that commit saves the value used over the wrong-typed
// one, so the next launch finds the store clean and makes no new copy. (Until a copy
// could be made, the wrong-typed values stay as found.) At most MAX_AS_FOUND_COPIES
// copies are kept; the oldest go, with a line saying so.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/core/EngineModule.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/PrefsValues.h"
#include "platform/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

class DebugLog;

class SqlitePrefs final : public PlayerPrefs, public EngineModule {
 public:
  static constexpr const char* FILE_NAME = "prefs.db";
  static constexpr std::size_t MAX_AS_FOUND_COPIES = 5;

  struct Opened {
    std::unique_ptr<SqlitePrefs> prefs;  // never null
    std::string notice;                  // one line when an unreadable file was moved aside
  };
  // Opens (creating if absent) the store at `path`; the error names the file, and fails
  // with FailureKind::InUse when another store (another game) has the file open.
  static Result<Opened> Open(const std::string& path);

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // Where the reports of wrong-typed values go besides stderr (none: stderr only).
  void SetLog(DebugLog* log) { _log = log; }

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  void SetInt(const std::string& key, int value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetString(const std::string& key, const std::string& value) override;
  // Commits every write not yet in the file as one transaction. On failure the writes
  // stay pending (and readable) and the next commit tries again; see LastError.
  void Save() override;

  void EndFrame(Engine& engine) override;
  void OnQuit(Engine& engine) override;

  const std::string& Path() const { return _path; }
  // Why the last commit failed, or "" after a good one.
  const std::string& LastError() const { return _lastError; }
  std::size_t PendingWrites() const { return _dirty.size(); }
  // The changes not yet in the file, as "key=value, ..." (values clipped), for the
  // message of a run that ends with them unsaved.
  std::string PendingSummary() const;

 private:
  using Value = PrefsValue;
  // A value of the file in a type of no key of ours, kept only to be reported.
  struct Foreign {
    std::string found;         // "a real (1.5)", "a blob of 2 bytes", ...
    std::optional<int> asInt;  // the same number as an int, when it is one exactly
  };
  SqlitePrefs(std::string path, sqlite3* db);
  // `repair`: the value used, which is saved over the wrong-typed one.
  void ReportWrongType(const std::string& key, const std::string& found, const std::string& used,
                       std::optional<Value> repair = std::nullopt) const;
  // Copies the file as found aside, once, before a commit overwrites a reported value;
  // keeps at most MAX_AS_FOUND_COPIES of them.
  void KeepCopyAsFound();
  void DropOldCopies();
  void Set(const std::string& key, Value value);
  // Saves and reports a failure to the engine's log once per distinct reason.
  void SaveAndReport(Engine& engine);

  std::string _path;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  std::map<std::string, Value> _values;
  std::set<std::string> _dirty;
  std::string _lastError;
  std::string _lastReported;
  std::map<std::string, Foreign> _foreign;
  mutable std::set<std::string> _reported;
  mutable std::map<std::string, Value> _repairs;  // wrong-typed values read, and what replaces them
  mutable bool _copyBeforeCommit = false;
  bool _copyKept = false;    // a copy as found was made this run
  std::string _copyFailure;  // the last reason a copy could not be made (said once)
  DebugLog* _log = nullptr;
  int _lockFd = -1;
  int _storeLockFd = -1;  // the same lock on the store file itself
  bool _unsavedReported = false;
};

}  // namespace qb
