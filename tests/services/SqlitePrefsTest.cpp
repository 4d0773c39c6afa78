// The SQLite preferences store: values and their types across launches, the per-frame
// commit, unreadable files set aside, and failures that must not lose writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/services/SqlitePrefs.h"
#include "tests/services/ScratchDir.h"

using namespace qb;
using qb::test::ReadBytes;
using qb::test::ScratchDir;
using qb::test::WriteBytes;

namespace {

// The step handed to RunFrame throughout these tests. They count frames rather than seconds,
// because one RunFrame is what carries pending writes to the file.
constexpr double DT = 1.0 / 60.0;

// Opens a store that must be healthy. A failed open records a non-fatal failure and returns null,
// so callers follow with ASSERT_TRUE before using the result. A notice also fails the test, but
// the store is still handed over.
std::unique_ptr<SqlitePrefs> OpenOk(const std::string& path) {
  auto r = SqlitePrefs::Open(path);
  EXPECT_TRUE(r) << r.Error();
  if (!r) return nullptr;
  EXPECT_EQ(r->notice, "");
  return std::move(r->prefs);
}

// A store as a launch opens it: its lines go to the engine's log and the engine's frames
// commit its writes; the store leaves the engine before it closes.
struct Launch {
  // The log is attached before the store becomes a module, so anything it reports during a frame
  // already has somewhere to go. When the open failed, the engine stays without the module and the
  // test's own ASSERT_TRUE stops it.
  explicit Launch(const std::string& path) : prefs(OpenOk(path)) {
    if (!prefs) return;
    prefs->SetLog(&engine.Log());
    engine.AddModule(prefs.get());
  }
  // The engine was given a raw pointer, so the store is taken out of it here, before the members
  // are destroyed. Otherwise the engine would outlive a module it still points to.
  ~Launch() {
    if (prefs) engine.RemoveModule(prefs.get());
  }
  // The engine points at the store and the store at the engine's log, so a Launch must stay where
  // it was built. Declaring these also leaves it without a move.
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;
  // Declared before prefs on purpose: members are destroyed in reverse, so the store closes while
  // the log it may write to is still alive.
  Engine engine;
  std::unique_ptr<SqlitePrefs> prefs;
};

// What another process reading the file would see: "int:5", "text:abc", or nothing.
std::optional<std::string> InFile(const std::string& path, const std::string& key) {
  // Uses its own connection, so it sees only what has been committed, not what the store under
  // test still holds in memory. A file that cannot be opened or has no prefs table gives nullopt
  // too, the same as a missing key.
  sqlite3* db = nullptr;
  std::optional<std::string> out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      // The length is passed rather than left to a terminator, so a key with a NUL inside is
      // looked up whole.
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) {
        // Whatever is not an integer is shown as text, so a real 1.5 would read "text:1.5". Where
        // the exact type matters, use TypeInFile.
        if (sqlite3_column_type(s, 0) == SQLITE_INTEGER)
          out = "int:" + std::to_string(sqlite3_column_int64(s, 0));
        else
          out = "text:" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
      }
    }
    // The statement has to go before the connection, since sqlite3_close refuses while one is
    // still open. Finalizing a null statement does nothing, which covers a failed prepare.
    sqlite3_finalize(s);
  }
  // Reached after a failed open as well, because SQLite normally hands back a handle even then and
  // it must be released.
  sqlite3_close(db);
  return out;
}

// Runs one or several statements separated by semicolons, creating the file when it does not
// exist. The ASSERT leaves only this function, so a caller carries on after a failed open, with
// the test already marked failed.
void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// The set-aside copies of the main file, leaving out SQLite's companions that travel
// with them.
std::vector<std::string> AsideStores(const ScratchDir& dir) {
  std::vector<std::string> out;
  for (const std::string& name : dir.Matching("prefs.db.corrupt-")) {
    // Compares the end of the name and asks for something in front of it, so
    // "prefs.db.corrupt-X-wal" is skipped while "prefs.db.corrupt-X" is kept.
    auto endsWith = [&](const std::string& tail) {
      return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (!endsWith("-wal") && !endsWith("-shm") && !endsWith("-journal")) out.push_back(name);
  }
  return out;
}

// Keys are std::string rather than const char* so that a case can hold a NUL.
struct IntCase {
  std::string key;
  int value;
};
struct StringCase {
  std::string key;
  std::string value;
};

}  // namespace

TEST(SqlitePrefs, ValuesAndTypesSurviveReopen) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  // The extremes of int, a key that is itself SQL and a key with a NUL must all come back as plain
  // data. That last one states its length, 10, because building it from the bare literal would
  // stop after "nul".
  const std::vector<IntCase> ints = {
      {"CurrentLevelIndex", 3},
      {"PlayerMoney", INT_MAX},
      {"Negative", INT_MIN},
      {"Zero", 0},
      {"key with spaces and 'quotes'", 7},
      {"'); DROP TABLE prefs; --", 11},
      {std::string("nul\0inside", 10), 12},
  };
  const std::vector<StringCase> strings = {
      {"PlayerName", "localplayer"},
      {"Empty", ""},
      {"Quotes", "it's \"quoted\"; DELETE FROM prefs; --"},
      {"Unicode", "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xf0\x9f\x94\xa8"},
      {"EmbeddedNul", std::string("a\0b", 3)},
  };
  {
    auto prefs = OpenOk(path);
    ASSERT_TRUE(prefs);
    for (const auto& c : ints) prefs->SetInt(c.key, c.value);
    for (const auto& c : strings) prefs->SetString(c.key, c.value);
    // No engine runs here, so the commit is asked for directly; LastError then tells whether it
    // went through.
    prefs->Save();
    EXPECT_EQ(prefs->LastError(), "");
  }
  auto prefs = OpenOk(path);
  ASSERT_TRUE(prefs);
  // The defaults, -99 here and "absent" below, match no stored value. A lost key therefore cannot
  // pass as found, not even "Zero" or "Empty", whose values equal the usual defaults.
  for (const auto& c : ints) {
    EXPECT_TRUE(prefs->HasKey(c.key)) << c.key;
    EXPECT_EQ(prefs->GetInt(c.key, -99), c.value) << c.key;
  }
  for (const auto& c : strings) {
    EXPECT_TRUE(prefs->HasKey(c.key)) << c.key;
    EXPECT_EQ(prefs->GetString(c.key, "absent"), c.value) << c.key;
  }
  EXPECT_EQ(InFile(path, "Quotes"), "text:" + strings[2].value);
  EXPECT_FALSE(prefs->HasKey("nul"));  // the key was not cut at its NUL
}

TEST(SqlitePrefs, ReadAsTheOtherType_AValueGivesItsExactSelfOrTheDefault_AndTheLatestWriteSetsTheType) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  {
    auto prefs = OpenOk(path);
    ASSERT_TRUE(prefs);
    // This block neither saves nor runs a frame, so the values reach the second open only because
    // closing the store commits them.
    prefs->SetInt("AnInt", 5);
    prefs->SetString("AString", "12");
    prefs->SetString("AWord", "twelve");
    prefs->SetString("Flips", "text first");
    prefs->SetInt("Flips", 9);
  }
  {
    auto prefs = OpenOk(path);
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->HasKey("AnInt"));
    EXPECT_EQ(prefs->GetString("AnInt", "dflt"), "5");
    EXPECT_TRUE(prefs->HasKey("AString"));
    EXPECT_EQ(prefs->GetInt("AString", 42), 12);  // exactly a number: that number
    EXPECT_EQ(prefs->GetInt("AWord", 42), 42);    // no number: the reader's default
    // Each reader of an unusable value gets its own default, 42 above and 0 here, yet the file
    // ends up with 42: the first read settles what is saved, and later ones do not change it.
    EXPECT_EQ(prefs->GetInt("AWord"), 0);
    EXPECT_EQ(prefs->GetInt("Flips", -1), 9);
    EXPECT_EQ(prefs->GetString("Flips", "dflt"), "9");
    EXPECT_EQ(prefs->GetInt("Missing", 17), 17);
    EXPECT_EQ(prefs->GetString("Missing"), "");
    EXPECT_FALSE(prefs->HasKey("Missing"));
  }
  // What the first read used is saved over what it found, so the next launch reads it as is.
  EXPECT_EQ(InFile(path, "AnInt"), "text:5");
  EXPECT_EQ(InFile(path, "AString"), "int:12");
  EXPECT_EQ(InFile(path, "AWord"), "int:42");
  // The integer 9 was read as an int first, which fits and changes nothing. The string read after
  // it is the first mismatch, and that turns the stored value into text.
  EXPECT_EQ(InFile(path, "Flips"), "text:9");
}

TEST(SqlitePrefs, WritesAreReadableAtOnce_AndReachTheFileTogetherAtFrameEnd) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  Launch launch(path);
  ASSERT_TRUE(launch.prefs);
  SqlitePrefs* prefs = launch.prefs.get();
  Engine& engine = launch.engine;

  prefs->SetInt("CurrentLevelIndex", 4);
  prefs->SetString("PlayerName", "ann");
  EXPECT_EQ(prefs->GetInt("CurrentLevelIndex"), 4);
  EXPECT_EQ(prefs->GetString("PlayerName"), "ann");
  // The store already answers with the new values while a second connection finds no row, which
  // shows that reads are served ahead of the commit.
  EXPECT_EQ(InFile(path, "CurrentLevelIndex"), std::nullopt);
  EXPECT_EQ(InFile(path, "PlayerName"), std::nullopt);

  engine.RunFrame(DT);
  EXPECT_EQ(InFile(path, "CurrentLevelIndex"), "int:4");
  EXPECT_EQ(InFile(path, "PlayerName"), "text:ann");
  EXPECT_EQ(prefs->PendingWrites(), 0u);

  // Written after the last frame and followed by no other, so only the quit path can bring it to
  // the file.
  prefs->SetInt("CurrentLevelIndex", 5);
  EXPECT_EQ(InFile(path, "CurrentLevelIndex"), "int:4");
  engine.Quit();  // the quit notification commits what the last frame left
  EXPECT_EQ(InFile(path, "CurrentLevelIndex"), "int:5");
}

TEST(SqlitePrefs, ALockedFile_KeepsTheWritesAndCommitsThemOnceFree) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  Launch launch(path);
  ASSERT_TRUE(launch.prefs);
  SqlitePrefs* prefs = launch.prefs.get();
  Engine& engine = launch.engine;

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Takes SQLite's write lock at once and holds it without changing anything. The store's commits
  // fail from here on, while its reads still work.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  prefs->SetInt("PlayerMoney", 130);
  engine.RunFrame(DT);
  // The second frame tries the same write again and fails for the same reason. That gives the
  // report count below something to catch.
  engine.RunFrame(DT);
  EXPECT_NE(prefs->LastError(), "");
  EXPECT_EQ(prefs->PendingWrites(), 1u);
  EXPECT_EQ(prefs->GetInt("PlayerMoney"), 130);
  int reports = 0;
  for (const std::string& line : engine.Log().Lines())
    if (line.find("[Prefs] Could not save") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1) << "one line per reason, not one per frame";

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Nothing is set again before this frame: the write kept from the failed commits is what gets
  // saved.
  engine.RunFrame(DT);
  EXPECT_EQ(prefs->LastError(), "");
  EXPECT_EQ(prefs->PendingWrites(), 0u);
  EXPECT_EQ(InFile(path, "PlayerMoney"), "int:130");
}

// ------------------------------------------------------------ unreadable files

namespace {

// One way to leave a file at the path that the store must refuse. Each make function writes the
// file itself and leaves no connection open.
struct UnreadableCase {
  const char* name;
  void (*make)(const std::string& path);
};

void MakeGarbage(const std::string& path) {
  std::string bytes;
  // A fixed pattern, so each run sees the same file: it begins 7, 138, 13 and passes through all
  // 256 byte values before repeating. It does not start with the text that opens an SQLite
  // database.
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
  WriteBytes(path, bytes);
}

void MakeTruncated(const std::string& path) {
  {
    // The inner block closes the store, which commits the 400 values, before the file is cut. They
    // hold 80,000 characters in all, so half the file is many whole pages and the cut removes real
    // data, not just slack.
    auto opened = SqlitePrefs::Open(path);
    ASSERT_TRUE(opened) << opened.Error();
    auto& prefs = opened->prefs;
    for (int i = 0; i < 400; ++i) prefs->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

void MakeHeaderOnly(const std::string& path) {
  // The first bytes of a real store, and nothing after them.
  MakeTruncated(path);
  // 100 bytes is exactly the SQLite database header, so the file announces itself as a database
  // but has no page behind it.
  std::filesystem::resize_file(path, 100);
}

// A sound database that simply lacks the prefs table, so SQLite itself has nothing to complain
// about.
void MakeForeignSchema(const std::string& path) { Exec(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); }

// The table name is right and the columns are not, so a check for the name alone would accept this
// file.
void MakeWrongColumns(const std::string& path) { Exec(path, "CREATE TABLE prefs (name TEXT, amount INTEGER)"); }

const UnreadableCase UNREADABLE[] = {
    {"garbage bytes", MakeGarbage},
    {"truncated to half", MakeTruncated},
    {"truncated to its header", MakeHeaderOnly},
    {"another program's database", MakeForeignSchema},
    {"a prefs table of other columns", MakeWrongColumns},
};

}  // namespace

TEST(SqlitePrefs, UnreadableFile_IsMovedAsideWhole_AndAFreshStoreStarts) {
  for (const UnreadableCase& c : UNREADABLE) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string path = dir / SqlitePrefs::FILE_NAME;
    c.make(path);
    // Read before Open touches the file, as the reference for the byte-for-byte comparison with
    // the copy set aside.
    const std::string original = ReadBytes(path);
    ASSERT_FALSE(original.empty());

    auto opened = SqlitePrefs::Open(path);
    ASSERT_TRUE(opened) << opened.Error();
    SqlitePrefs::Opened& r = *opened;
    std::vector<std::string> aside = AsideStores(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(dir / aside[0]), original) << "the old file is kept byte for byte";
    EXPECT_NE(r.notice.find(path), std::string::npos) << r.notice;
    EXPECT_NE(r.notice.find(dir / aside[0]), std::string::npos) << r.notice;
    EXPECT_EQ(r.notice.find('\n'), std::string::npos) << "one line";

    // The truncated cases did hold key0 once. The fresh store starts empty and does not take over
    // remains of the old file.
    EXPECT_FALSE(r.prefs->HasKey("key0"));
    r.prefs->SetInt("CurrentSkin", 2);
    // Closing commits CurrentSkin and lets go of the file before it is opened again. OpenOk then
    // also checks that the fresh store raises no notice of its own.
    r.prefs.reset();
    auto reopened = OpenOk(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("CurrentSkin"), 2);
  }
}

TEST(SqlitePrefs, EmptyFile_IsANewStoreNotACorruptOne) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  // SQLite takes a file of zero bytes for a new database, so there is nothing to preserve and no
  // notice is due.
  WriteBytes(path, "");
  auto prefs = OpenOk(path);
  ASSERT_TRUE(prefs);
  EXPECT_TRUE(dir.Matching("prefs.db.corrupt-").empty());
}

TEST(SqlitePrefs, RepeatedCorruption_NeverOverwritesAnEarlierAsideFile) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  for (const char* bytes : {"first garbage", "second garbage", "third garbage"}) {
    WriteBytes(path, std::string(bytes) + std::string(600, '!'));
    // The opened store is a temporary that closes at the end of this statement, so the next round
    // overwrites a file nobody holds. The rounds follow at once, so aside names that differed only
    // by the clock's second could collide.
    ASSERT_TRUE(SqlitePrefs::Open(path));
  }
  std::vector<std::string> aside = AsideStores(dir);
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> firstWords;
  // Five letters are enough to tell the contents apart, which is why "second" appears as "secon"
  // below. Sorting makes the check independent of the order in which the folder is listed.
  for (const std::string& name : aside) firstWords.push_back(ReadBytes(dir / name).substr(0, 5));
  std::sort(firstWords.begin(), firstWords.end());
  EXPECT_EQ(firstWords, (std::vector<std::string>{"first", "secon", "third"}));
}

TEST(SqlitePrefs, CompanionFilesOfAnUnreadableStore_MoveAsideWithIt) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  MakeGarbage(path);
  // SQLite finds a write-ahead log by the main file's name plus "-wal". One left behind would sit
  // under the fresh store's name, and one moved under another name would be cut off from its
  // database.
  WriteBytes(path + "-wal", "stale log of the old file");
  ASSERT_TRUE(SqlitePrefs::Open(path));
  std::vector<std::string> aside = AsideStores(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(dir / (aside[0] + "-wal")), "stale log of the old file") << "moved under the same name";
  EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << "nothing stale is left beside the fresh store";
}

namespace {

// What the file holds for a key, as SQLite types it ("integer", "text", "real", ...).
std::string TypeInFile(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  // Stays "absent" when there is no row, and also when the file or the table cannot be read.
  std::string out = "absent";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      // typeof names a stored NULL with the word "null", so a row that exists gives text here in
      // any case.
      if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return out;
}

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
int LinesWith(const DebugLog& log, const std::string& fragment) {
  int n = 0;
  for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace

// A wallet stored as text, a real, a blob, NULL or past 32 bits is neither dropped in
// silence nor lost: one line names the key, what was found and the value used, and the
// file as found is kept before the first save goes over it.
TEST(SqlitePrefs, AWrongTypedValue_IsReportedOnce_AndTheFileIsCopiedAsideBeforeItIsOverwritten) {
  // A value is used only if it is exactly an int. So '500' and 500.0 give 500, while 1.5, '5
  // coins' and 1099511627776, which is 2 to the 40th, fall back to the default -7. The stored text
  // is pasted into the INSERT as SQL, so its quotes belong to it.
  const struct {
    const char* stored;  // SQL
    const char* type;    // as SQLite names it
    const char* found;   // in the report
    int reads;           // with the default -7
  } cases[] = {
      {"'500'", "text", "text '500'", 500},
      {"500.0", "real", "a real (500)", 500},
      {"1.5", "real", "a real (1.5)", -7},
      {"x'0102'", "blob", "a blob of 2 bytes", -7},
      {"NULL", "null", "NULL", -7},
      {"1099511627776", "integer", "the integer 1099511627776", -7},
      {"'5 coins'", "text", "text '5 coins'", -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ScratchDir dir;
    const std::string path = dir / SqlitePrefs::FILE_NAME;
    // A table as a hand-made file may have it: values of any type, NULL too.
    Exec(path, std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES ('PlayerMoney', ") +
                   c.stored + "), ('CurrentSkin', 2);");
    // OpenOk expects no notice, so a hand-made table with the right two columns counts as a good
    // store, whatever types its values have.
    Launch launch(path);
    ASSERT_TRUE(launch.prefs);
    SqlitePrefs* prefs = launch.prefs.get();
    Engine& engine = launch.engine;

    EXPECT_TRUE(prefs->HasKey("PlayerMoney")) << "a key that is there is not created afresh";
    EXPECT_EQ(prefs->GetInt("PlayerMoney", -7), c.reads);
    EXPECT_EQ(prefs->GetInt("PlayerMoney", -7), c.reads);
    ASSERT_EQ(LinesWith(engine.Log(), "'PlayerMoney'"), 1) << "once, however often it is read";
    // The report has to be the newest line in the log at this point, as the checks below look at
    // that line only.
    const std::string line = engine.Log().Lines().back();
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find(c.found), std::string::npos) << line;
    EXPECT_NE(line.find("using " + std::to_string(c.reads)), std::string::npos) << line;
    EXPECT_EQ(prefs->GetInt("CurrentSkin"), 2);

    engine.RunFrame(DT);  // the value used is saved over it, once the file as found is kept
    std::vector<std::string> copies = dir.Matching("prefs.db.as-found-");
    ASSERT_EQ(copies.size(), 1u);
    // The copy must be taken before the repair is committed. Taken afterwards, it would show
    // "integer" in every case and the original would be gone.
    EXPECT_EQ(TypeInFile(dir / copies[0], "PlayerMoney"), c.type) << "the copy holds the value as found";
    EXPECT_EQ(InFile(path, "PlayerMoney"), "int:" + std::to_string(c.reads));
    // Two ordinary writes in separate frames follow, so a copy made at every commit would show up
    // in the count at the end.
    prefs->SetInt("PlayerMoney", 550);
    engine.RunFrame(DT);
    EXPECT_EQ(InFile(path, "PlayerMoney"), "int:550");
    prefs->SetInt("PlayerMoney", 600);
    engine.RunFrame(DT);
    EXPECT_EQ(dir.Matching("prefs.db.as-found-").size(), 1u) << "copied once";
  }
}

// A wrong-typed count the game reads every frame and never writes: one report and one
// copy, not one per commit, and it is repaired at once, so the next launch finds the
// store clean (it used to say it saved over the value and never did: a new copy of the
// whole store at every launch).
TEST(SqlitePrefs, AWrongTypedValueReadEveryFrame_IsReportedCopiedAndRepairedOnce) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  { ASSERT_TRUE(OpenOk(path)); }
  Exec(path, "INSERT INTO prefs VALUES ('BonusLamp_spell', 'three')");
  {
    Launch first(path);
    ASSERT_TRUE(first.prefs);
    for (int frame = 1; frame <= 5; ++frame) {
      EXPECT_EQ(first.prefs->GetInt("BonusLamp_spell"), 0);
      // A new value each round gives every frame something to commit, so a copy or report made per
      // commit would show up five times.
      first.prefs->SetInt("CurrentSkin", frame);
      first.engine.RunFrame(DT);
    }
    EXPECT_EQ(LinesWith(first.engine.Log(), "'BonusLamp_spell'"), 1);
    EXPECT_EQ(dir.Matching("prefs.db.as-found-").size(), 1u);
    EXPECT_EQ(InFile(path, "BonusLamp_spell"), "int:0") << "saved over with the value used";
  }

  // Each Launch has its own engine and so an empty log; a count of 0 speaks for that launch alone.
  // The write below makes each of them commit as well.
  for (int later = 0; later < 3; ++later) {
    Launch again(path);
    ASSERT_TRUE(again.prefs);
    EXPECT_EQ(again.prefs->GetInt("BonusLamp_spell"), 0);
    again.prefs->SetInt("CurrentSkin", 9);
    again.engine.RunFrame(DT);
    EXPECT_EQ(LinesWith(again.engine.Log(), "'BonusLamp_spell'"), 0) << "clean from the next launch on";
  }
  EXPECT_EQ(dir.Matching("prefs.db.as-found-").size(), 1u) << "no new copy at later launches";
}

TEST(SqlitePrefs, CopiesAsFoundStayBounded_TheOldestDroppedWithALine) {
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  { ASSERT_TRUE(OpenOk(path)); }
  for (int day = 1; day <= 7; ++day) WriteBytes(path + ".as-found-2026010" + std::to_string(day) + "-120000", "old copy");
  Exec(path, "INSERT INTO prefs VALUES ('CurrentSkin', 'two')");
  Launch launch(path);
  ASSERT_TRUE(launch.prefs);
  EXPECT_EQ(launch.prefs->GetInt("CurrentSkin"), 0);
  launch.engine.RunFrame(DT);
  std::vector<std::string> copies = dir.Matching("prefs.db.as-found-");
  // Seven old copies and the new one make eight. Three are removed, which leaves the limit of
  // five: numbers 4 to 7 and the copy just taken.
  EXPECT_EQ(copies.size(), SqlitePrefs::MAX_AS_FOUND_COPIES);
  EXPECT_TRUE(dir.Matching("prefs.db.as-found-20260103-").empty()) << "the oldest went";
  EXPECT_FALSE(dir.Matching("prefs.db.as-found-20260107-").empty()) << "the newest old ones stay";
  EXPECT_EQ(LinesWith(launch.engine.Log(), "Removed the oldest copy as found"), 3);
}

TEST(SqlitePrefs, StoreThatCannotBeOpened_IsAnErrorNamingTheFile_AndMovesNothing) {
  ScratchDir dir;
  WriteBytes(dir / "not-a-folder", "x");
  // A plain file stands where the folder should be, so the store can be neither opened nor
  // created. That must not be treated as a corrupt store to be moved away.
  const std::string path = dir / "not-a-folder/prefs.db";
  auto r = SqlitePrefs::Open(path);
  ASSERT_FALSE(r);
  EXPECT_NE(r.Error().find(path), std::string::npos) << r.Error();
  EXPECT_EQ(ReadBytes(dir / "not-a-folder"), "x");
  EXPECT_EQ(dir.Matching("not-a-folder").size(), 1u);
}

TEST(SqlitePrefs, ReadOnlyFile_IsAnErrorAtOpen) {
  // File permissions do not hold root back, so the open would succeed and the test would prove
  // nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  ScratchDir dir;
  const std::string path = dir / SqlitePrefs::FILE_NAME;
  { ASSERT_TRUE(OpenOk(path)); }
  // Replaces the permissions with read for the owner alone. The content is still good, and since
  // renaming depends on the folder's permissions rather than the file's, the last check makes sure
  // the store was not moved aside all the same.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  auto r = SqlitePrefs::Open(path);
  ASSERT_FALSE(r);
  EXPECT_NE(r.Error().find(path), std::string::npos) << r.Error();
  EXPECT_TRUE(dir.Matching("prefs.db.corrupt-").empty());
}
