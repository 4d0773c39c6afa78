// The files of the data folder under misuse: one store per folder (the lock, and that a
// killed holder leaves it free), files that are not regular files in their place, a run
// that ends with changes it could not save, and the debug log's bounds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/services/SqlitePrefs.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using qb::test::ReadBytes;
using qb::test::ScratchDir;
using qb::test::WriteBytes;

namespace {

// An empty message fails too, so a refusal that gives no reason does not pass as one line.
bool OneLine(const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; }

}  // namespace

TEST(DataFolderLock, ASecondStoreOnTheFolder_IsRefusedAsInUse_UntilTheFirstCloses) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  auto first = SqlitePrefs::Open(path);
  ASSERT_TRUE(first) << first.Error();
  // Saved before the second open, so that the third can show the refused open left the stored
  // value alone.
  first->prefs->SetInt("PlayerMoney", 670);
  first->prefs->Save();

  auto second = SqlitePrefs::Open(path);
  ASSERT_FALSE(second);
  EXPECT_TRUE(second.FailedWith(FailureKind::InUse));
  EXPECT_TRUE(OneLine(second.Error())) << second.Error();
  EXPECT_NE(second.Error().find(dir.Path()), std::string::npos) << second.Error();
  EXPECT_NE(second.Error().find("in use"), std::string::npos) << second.Error();

  // Only the store goes, not the result around it; closing the store has to be enough to give up
  // the lock.
  first->prefs.reset();
  auto third = SqlitePrefs::Open(path);
  ASSERT_TRUE(third) << third.Error();
  EXPECT_FALSE(third.FailedWith(FailureKind::InUse));
  EXPECT_EQ(third->prefs->GetInt("PlayerMoney"), 670);
}

// Someone clearing what looks like a stale lock must not let a second game in: two
// games on one store each write their own wallet over the other's.
TEST(DataFolderLock, WhateverHappensToTheLockFile_ASecondStoreIsStillRefused) {
  struct Case {
    const char* what;
    std::function<void(const std::string& lock)> act;
  };
  const Case cases[] = {
      {"deleted", [](const std::string& lock) { ASSERT_EQ(unlink(lock.c_str()), 0); }},
      {"renamed away", [](const std::string& lock) { ASSERT_EQ(rename(lock.c_str(), (lock + ".old").c_str()), 0); }},
      {"replaced by a new file",
       [](const std::string& lock) {
         ASSERT_EQ(unlink(lock.c_str()), 0);
         WriteBytes(lock, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir / SqlitePrefs::FILE_NAME;
    auto first = SqlitePrefs::Open(path);
    ASSERT_TRUE(first) << first.Error();
    first->prefs->SetInt("PlayerMoney", 330);
    first->prefs->Save();
    c.act(path + ".lock");

    auto second = SqlitePrefs::Open(path);
    ASSERT_FALSE(second) << "a second game opened the store its first game still holds";
    EXPECT_TRUE(second.FailedWith(FailureKind::InUse));
    EXPECT_TRUE(OneLine(second.Error())) << second.Error();
    EXPECT_NE(second.Error().find("in use by another quorble"), std::string::npos) << second.Error();

    first->prefs->SetInt("PlayerMoney", 630);
    first->prefs.reset();
    auto third = SqlitePrefs::Open(path);
    ASSERT_TRUE(third) << third.Error();
    EXPECT_EQ(third->prefs->GetInt("PlayerMoney"), 630);
  }
}

// Phones end apps with a kill; the lock must go with the process.
TEST(DataFolderLock, AHolderKilledWithSigkill_LeavesTheFolderFree) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  // The child sends one byte after it has tried the open. The parent's read waits for that byte,
  // so its own attempt cannot come before the child's.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must not run on into the test framework, so every way out is _exit. While it sits in
  // pause, r stays in scope and keeps the store open; SIGKILL then ends it without running a
  // destructor.
  if (child == 0) {
    auto r = SqlitePrefs::Open(path);
    char ok = r ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    pause();
    _exit(3);
  }
  // With the parent's write end closed, a child that dies before writing makes the read return 0
  // and the assert fail. Left open, it would keep the read waiting forever.
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 1) << "the child could not open the store";
  EXPECT_TRUE(SqlitePrefs::Open(path).FailedWith(FailureKind::InUse)) << "held while the child lives";
  kill(child, SIGKILL);
  int status = 0;
  // kill only sends the signal. Once waitpid returns, the process has ended and its descriptors
  // are closed, so the next open does not race with a dying holder.
  waitpid(child, &status, 0);
  auto after = SqlitePrefs::Open(path);
  EXPECT_TRUE(after) << after.Error();
}

// Whatever stands where the store, one of SQLite's companions or the lock should be, the
// open neither blocks nor writes through it, and says which file and why in one line.
TEST(DataFolderFiles, AStoreFileThatIsNotARegularFile_IsRefusedNamingIt) {
  const struct {
    const char* name;
    const char* kind;  // how the message names it
    // Returns 0 on success, as mkfifo, mkdir and symlink do.
    int (*make)(const std::string& path);
  } cases[] = {
      {"prefs.db", "FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0644); }},
      {"prefs.db-wal", "FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0644); }},
      {"prefs.db-journal", "directory", [](const std::string& p) { return mkdir(p.c_str(), 0755); }},
      {"prefs.db.lock", "FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0644); }},
      {"prefs.db", "symbolic link", [](const std::string& p) { return symlink("elsewhere.db", p.c_str()); }},
      {"prefs.db.lock", "symbolic link", [](const std::string& p) { return symlink("elsewhere.db", p.c_str()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " as a " + c.kind);
    ScratchDir dir;
    // The links in the table are relative, so they resolve to this file in the same folder. An
    // open that followed one and wrote would change these bytes.
    WriteBytes(dir / "elsewhere.db", "not to be touched");
    ASSERT_EQ(c.make(dir / c.name), 0);
    auto r = SqlitePrefs::Open(dir / SqlitePrefs::FILE_NAME);
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.FailedWith(FailureKind::InUse));
    EXPECT_TRUE(OneLine(r.Error())) << r.Error();
    // The open is given the path of prefs.db in every case, but the message has to name the file
    // that is in the way, for example prefs.db-wal.
    EXPECT_NE(r.Error().find(dir / c.name), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find(c.kind), std::string::npos) << r.Error();
    EXPECT_EQ(ReadBytes(dir / "elsewhere.db"), "not to be touched");
    EXPECT_TRUE(dir.Matching("prefs.db.corrupt-").empty());
  }
}

TEST(DataFolderFiles, ARunEndingWithWritesTheFileRefuses_SaysWhichChangesWereNotSaved) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  auto opened = SqlitePrefs::Open(path);
  ASSERT_TRUE(opened) << opened.Error();
  SqlitePrefs::Opened& r = *opened;
  Engine engine;
  // The engine gets a plain pointer. The store belongs to opened, which is declared before the
  // engine and so outlives it.
  engine.AddModule(r.prefs.get());
  r.prefs->SetInt("PlayerMoney", 130);
  r.prefs->SetString("PlayerName", "ann");
  // This frame has to save both values: the last check relies on PlayerName no longer being
  // pending when the run ends.
  engine.RunFrame(1.0 / 60);

  // Another writer holds the file for the rest of the run.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes SQLite's write lock at once instead of at the first write, so the store's own
  // writes are refused from here on.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Replaces the saved 130, so the message must carry the newest value and not the one in the
  // file.
  r.prefs->SetInt("PlayerMoney", 190);
  r.prefs->SetInt("BonusLamp_spell", 3);
  engine.RunFrame(1.0 / 60);
  engine.Quit();
  std::string last;
  for (const std::string& line : engine.Log().Lines())
    if (line.find("not saved") != std::string::npos) last = line;
  EXPECT_NE(last.find(path), std::string::npos) << last;
  EXPECT_NE(last.find("PlayerMoney=190"), std::string::npos) << last;
  EXPECT_NE(last.find("BonusLamp_spell=3"), std::string::npos) << last;
  EXPECT_EQ(last.find("PlayerName"), std::string::npos) << "saved earlier: " << last;
  engine.RemoveModule(r.prefs.get());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST(DebugLogFile, AFileThatIsNotARegularFile_IsRefusedWithTheReason_WithoutBlocking) {
  const struct {
    const char* kind;
    int (*make)(const std::string& path);
  } cases[] = {
      {"FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0644); }},
      {"directory", [](const std::string& p) { return mkdir(p.c_str(), 0755); }},
      {"symbolic link", [](const std::string& p) { return symlink("/dev/null", p.c_str()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ScratchDir dir;
    ASSERT_EQ(c.make(dir / "debug.log"), 0);
    DebugLog log;
    EXPECT_FALSE(log.OpenFile(dir / "debug.log"));  // a FIFO without a reader would block here
    EXPECT_NE(log.OpenError().find(c.kind), std::string::npos) << log.OpenError();
    log.Write("still logged in memory");
    EXPECT_TRUE(log.Contains("still logged"));
  }
}

TEST(DebugLogFile, StartsAfreshPastItsLimit_KeepingOneOlderFile) {
  ScratchDir dir;
  const std::string path = dir / "debug.log";
  DebugLog log;
  ASSERT_TRUE(log.OpenFile(path, /*ownName=*/true));
  log.SetMaxFileBytes(4096);
  for (int i = 0; i < 300; ++i) log.Write("line " + std::to_string(i) + " " + std::string(60, '.'));
  const std::string now = ReadBytes(path), older = ReadBytes(path + ".1");
  EXPECT_LE(now.size(), 4096u);
  EXPECT_LE(older.size(), 4096u);
  EXPECT_GT(older.size(), 4096u - 100) << "the older file was full";
  EXPECT_TRUE(dir.Matching("debug.log.2").empty());
  // The two files hold the latest lines in order, none cut.
  std::istringstream lines(older + now);
  std::vector<int> numbers;
  for (std::string l; std::getline(lines, l);) {
    ASSERT_EQ(l.size(), 5 + std::to_string(std::stoi(l.substr(5))).size() + 61) << l;
    numbers.push_back(std::stoi(l.substr(5)));
  }
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.back(), 299);
  for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
}

namespace {

std::size_t CountLinesWith(const DebugLog& log, const std::string& fragment) {
  std::size_t n = 0;
  for (const std::string& l : log.Lines()) n += l.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace

// The game renames, replaces or empties only files it wrote: a log named on the command
// line may be a file of the player's, and so may what stands at its older name.
TEST(DebugLogFile, RotationTouchesOnlyTheGamesOwnFiles_AndTheLimitHoldsWhenItCannotRotate) {
  const std::string users = "my notes\nkeep these\n";
  struct Case {
    const char* what;
    bool ownName;          // the data folder's own log
    const char* live;      // what the log file holds before the run ("" absent)
    const char* older;     // what stands at "<log>.1": "" nothing, "dir" a folder with a file
    bool rotates;          // the game's file moves to "<log>.1"
    const char* saidOnce;  // a line the run says exactly once, or ""
  };
  const Case cases[] = {
      {"the player's file with the player's older file beside it", false, "users", "users", false,
       "is not a log the game started"},
      {"a file the game started, older name free", false, "", "", true, ""},
      {"a file the game started, the player's file at the older name", false, "", "users", false,
       "something the game did not write"},
      {"the data folder's log, a folder at the older name", true, "", "dir", false, "something the game did not write"},
      {"the data folder's log, its own older file", true, "", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string path = dir / "notes.txt", older = path + ".1";
    if (std::string(c.live) == "users") WriteBytes(path, users);
    if (std::string(c.older) == "users") WriteBytes(older, users);
    if (std::string(c.older) == "dir") {
      ASSERT_EQ(mkdir(older.c_str(), 0755), 0);
      WriteBytes(older + "/inside", users);
    }
    constexpr std::size_t LIMIT = 4096;
    {
      DebugLog log;
      ASSERT_TRUE(log.OpenFile(path, c.ownName));
      log.SetMaxFileBytes(LIMIT);
      for (int i = 0; i < 400; ++i) log.Write("line " + std::to_string(i) + " " + std::string(60, '.'));
      if (*c.saidOnce) {
        EXPECT_EQ(CountLinesWith(log, c.saidOnce), 1u);
      }
    }
    const std::string now = ReadBytes(path);
    if (std::string(c.live) == "users") {
      EXPECT_EQ(now.compare(0, users.size(), users), 0) << "the player's lines are kept";
      EXPECT_LE(now.size(), users.size() + LIMIT);
    } else {
      EXPECT_LE(now.size(), LIMIT);
      EXPECT_NE(now.find("line 399"), std::string::npos) << "the latest line is in the live file";
    }
    if (std::string(c.older) == "users") {
      EXPECT_EQ(ReadBytes(older), users) << "the player's file at the older name";
    }
    if (std::string(c.older) == "dir") {
      EXPECT_EQ(ReadBytes(older + "/inside"), users);
    }
    if (c.rotates) {
      EXPECT_LE(ReadBytes(older).size(), LIMIT);
      EXPECT_NE(ReadBytes(older).find("line "), std::string::npos);
    }
  }
}

// Lines written while the disk was full vanished without a count. The child process
// stands for the full disk with a file size limit (the kernel then refuses writes past
// it with EFBIG, the way a full disk refuses them with ENOSPC).
TEST(DebugLogFile, LinesTheDiskRefused_AreCountedInTheFirstLineItTakesAgain) {
  ScratchDir dir;
  const std::string path = dir / "debug.log";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    DebugLog log;
    if (!log.OpenFile(path, /*ownName=*/true)) _exit(2);
    log.Write("before the disk filled");
    struct rlimit full {};
    getrlimit(RLIMIT_FSIZE, &full);
    struct rlimit tight = full;
    tight.rlim_cur = 64;
    if (setrlimit(RLIMIT_FSIZE, &tight) != 0) _exit(3);
    for (int i = 0; i < 5; ++i) log.Write("refused line " + std::to_string(i) + " " + std::string(60, '.'));
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(4);
    log.Write("after the disk had room again");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::istringstream in(ReadBytes(path));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u) << ReadBytes(path);
  EXPECT_EQ(lines[0], "before the disk filled");
  EXPECT_NE(lines[1].find("5 lines could not be written to '" + path + "'"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "after the disk had room again") << "no half line left behind";
}

TEST(DebugLogFile, AHugeLine_IsCutToTheLineLimit) {
  ScratchDir dir;
  DebugLog log;
  ASSERT_TRUE(log.OpenFile(dir / "debug.log", /*ownName=*/true));
  log.Write("PlayerData::Prefs <SAVE> (name: " + std::string(20 << 20, 'n') + ")");
  const std::string bytes = ReadBytes(dir / "debug.log");
  EXPECT_LT(bytes.size(), DebugLog::MAX_LINE_BYTES + 64);
  EXPECT_NE(bytes.find("more bytes)"), std::string::npos) << "says that it was cut";
}

// ------------------------------------------------------------ a full disk

namespace {

// The system's file layer with every write refused the way a full disk refuses it:
// SQLite then says "database or disk is full" or, for some writes, "disk I/O error".
struct FullDisk {
  // SQLite calls plain functions that carry no pointer to this object, so the state is static and
  // one FullDisk can be in place at a time.
  static inline sqlite3_vfs* real = nullptr;
  static inline int writeCode = SQLITE_FULL;
  static inline sqlite3_vfs vfs{};
  static inline sqlite3_io_methods methods{};

  struct File {
    // Must come first: SQLite knows the file as a sqlite3_file and reads pMethods at its start.
    // The real layer's file lives in its own allocation behind inner.
    sqlite3_file base;
    sqlite3_file* inner;
  };
  static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open if pMethods is set. It stays null until the real
    // open succeeds, so the error path below can free inner without Close freeing it again.
    file->base.pMethods = nullptr;
    file->inner = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    std::memset(file->inner, 0, static_cast<std::size_t>(real->szOsFile));
    int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    if (rc != SQLITE_OK) {
      sqlite3_free(file->inner);
      return rc;
    }
    file->base.pMethods = &methods;
    return SQLITE_OK;
  }
  static int Close(sqlite3_file* f) {
    // The real close needs inner's memory, so its result is kept and the memory freed afterwards.
    int rc = Inner(f)->pMethods->xClose(Inner(f));
    sqlite3_free(Inner(f));
    return rc;
  }
  // Nothing reaches the real file. The other calls are passed on, so opening, locking and reading
  // work and the failure shows up at the first write.
  static int Write(sqlite3_file*, const void*, int, sqlite3_int64) {
    errno = ENOSPC;
    return writeCode;
  }

  FullDisk(int code) {
    real = sqlite3_vfs_find(nullptr);
    writeCode = code;
    // The copy keeps the real layer's remaining functions, such as those that delete files or
    // check for them; the lines below replace what has to differ.
    vfs = *real;
    vfs.zName = "quorble-full-disk";
    // SQLite allocates this many bytes for each file it opens, so it must be the wrapper's size,
    // not the real layer's.
    vfs.szOsFile = sizeof(File);
    vfs.xOpen = Open;
    // SQLite asks here for the system error behind an I/O failure, so the cause stays ENOSPC even
    // when the code is SQLITE_IOERR_WRITE.
    vfs.xGetLastError = [](sqlite3_vfs*, int, char*) { return ENOSPC; };
    methods = {};
    methods.iVersion = 1;  // no shared memory: SQLite keeps to its rollback journal
    methods.xClose = Close;
    // Each forwarder hands over the inner file, because the real functions expect their own
    // structure and not the wrapper.
    methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), b, n, o); };
    methods.xWrite = Write;
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return Inner(f)->pMethods->xTruncate(Inner(f), s); };
    methods.xSync = [](sqlite3_file* f, int fl) { return Inner(f)->pMethods->xSync(Inner(f), fl); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Inner(f)->pMethods->xFileSize(Inner(f), s); };
    methods.xLock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r); };
    methods.xFileControl = [](sqlite3_file* f, int op, void* a) { return Inner(f)->pMethods->xFileControl(Inner(f), op, a); };
    methods.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); };
    // The 1 makes this the default layer, so SqlitePrefs::Open, which is given just a path, goes
    // through it.
    sqlite3_vfs_register(&vfs, 1);
  }
  ~FullDisk() {
    sqlite3_vfs_unregister(&vfs);
    // Makes the real layer the default again, so that stores opened afterwards can write.
    sqlite3_vfs_register(real, 1);
  }
};

}  // namespace

// The first start on a full disk once said only "disk I/O error".
TEST(DataFolderFiles, AFullDiskAtTheStart_IsSaidPlainly) {
  for (int code : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
    SCOPED_TRACE(sqlite3_errstr(code));
    ScratchDir dir;
    // The lambda confines the full disk to the open itself; the result is built before full is
    // destroyed, and the checks run with the real layer back.
    auto r = [&] {
      FullDisk full(code);
      return SqlitePrefs::Open(dir / SqlitePrefs::FILE_NAME);
    }();
    ASSERT_FALSE(r);
    EXPECT_TRUE(OneLine(r.Error())) << r.Error();
    EXPECT_NE(r.Error().find("no space left on the device holding '" + dir.Path() + "'"), std::string::npos) << r.Error();
    // This is SQLite's own text for SQLITE_IOERR_WRITE, which would tell the player nothing about
    // space.
    EXPECT_EQ(r.Error().find("disk I/O error"), std::string::npos) << r.Error();
  }
}
