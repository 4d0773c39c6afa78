// The browser's preferences store on a map standing in for localStorage: when writes
// reach the storage, what a reopened store reads back, and what happens to a stored
// document that is not ours or to a storage that refuses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/web/WebPrefs.h"
#include "platform/core/Engine.h"
#include "tests/web/FakePageStorage.h"

namespace qb {
namespace {

// Runs the preferences store against a fake storage whose contents live in a shared Page, so one
// store can be destroyed and another opened on the same items, as a page reload would. A test may
// first seed page->items or set a refusal. It then opens the store, sets values and reaches a save
// point: Save, EndFrame, OnQuit or destruction. The outcome is read from the page's items and
// write count, from the notice returned on opening, and from stderr or the engine's log. The fixed
// stamp makes the names of kept copies predictable.
constexpr const char* KEY = WebPrefs::STORAGE_KEY;
constexpr const char* STAMP = "20240101-120000";

// Wraps the same page in a new FakeStorage on each call. The shared pointer keeps the items alive
// after the store that owned the storage is gone.
WebPrefs::Opened Open(const std::shared_ptr<Page>& page) {
  return WebPrefs::Open(std::make_unique<FakeStorage>(page), KEY, std::string(STAMP));
}

TEST(WebPrefs, WritesAreReadAtOnceAndReachTheStorageTogetherAtTheEndOfTheFrame) {
  auto page = std::make_shared<Page>();
  Engine engine;
  auto opened = Open(page);
  WebPrefs& prefs = *opened.prefs;
  prefs.SetInt("money", 150);
  prefs.SetString("name", "Ada");
  prefs.SetInt("level", 3);
  EXPECT_EQ(prefs.GetInt("money"), 150);
  EXPECT_EQ(prefs.GetString("name"), "Ada");
  EXPECT_EQ(page->writes, 0) << "nothing is written during the frame";

  prefs.EndFrame(engine);
  EXPECT_EQ(page->writes, 1) << "one write of the whole store per frame";
  EXPECT_FALSE(prefs.HasPendingWrites());

  // Two ways to have nothing to save: an idle frame, then a frame whose only set repeats the 150
  // already held. The count is checked after both, so a write from either would make it 2.
  prefs.EndFrame(engine);
  prefs.SetInt("money", 150);  // the same value again is no change
  prefs.EndFrame(engine);
  EXPECT_EQ(page->writes, 1);
}

TEST(WebPrefs, AReopenedStoreReadsBackEveryValueWithItsType) {
  auto page = std::make_shared<Page>();
  {
    // The scope destroys the first store before the second opens, so the values below can only
    // come from the page.
    auto opened = Open(page);
    opened.prefs->SetInt("money", -7);
    opened.prefs->SetInt("big", 2147483647);
    // Quotes, a line break and a letter outside ASCII must survive the trip through the JSON text.
    opened.prefs->SetString("name", "Zoë \"quoted\"\n");
    opened.prefs->SetString("empty", "");
    opened.prefs->Save();
  }
  auto reopened = Open(page);
  WebPrefs& prefs = *reopened.prefs;
  EXPECT_TRUE(reopened.notice.empty());
  EXPECT_EQ(prefs.GetInt("money"), -7);
  EXPECT_EQ(prefs.GetInt("big"), 2147483647);
  EXPECT_EQ(prefs.GetString("name"), "Zoë \"quoted\"\n");
  EXPECT_TRUE(prefs.HasKey("empty"));
  // The default "x" tells a stored empty string from a missing key, which would give "x".
  EXPECT_EQ(prefs.GetString("empty", "x"), "");
  // Read as the other type (and reported): an int gives its text, a text that is no
  // number the default.
  testing::internal::CaptureStderr();
  EXPECT_EQ(prefs.GetString("money", "none"), "-7");
  EXPECT_EQ(prefs.GetInt("name", 42), 42);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(prefs.HasKey("absent"));
}

TEST(WebPrefs, WritesAfterTheLastFrameAreSavedAtQuitAndOnTeardown) {
  auto page = std::make_shared<Page>();
  Engine engine;
  {
    auto opened = Open(page);
    opened.prefs->SetInt("at_quit", 1);
    opened.prefs->OnQuit(engine);
    EXPECT_EQ(page->writes, 1);
    // Set after OnQuit has already written, so only the store's destruction at the end of this
    // scope can save it.
    opened.prefs->SetInt("in_teardown", 2);
  }
  auto reopened = Open(page);
  EXPECT_EQ(reopened.prefs->GetInt("at_quit"), 1);
  EXPECT_EQ(reopened.prefs->GetInt("in_teardown"), 2);
}

TEST(WebPrefs, WrongTypedValuesAreReportedOnceKeptAndTheDocumentCopiedAsFoundBeforeTheFirstSave) {
  auto page = std::make_shared<Page>();
  const std::string asFound =
      R"({"quorble_prefs":1,"values":{"ok":5,"text":"t","money":"500","word":"abc","real":1.5,"whole":7.0,"flag":true,)"
      R"("none":null,"list":[1],"obj":{},"high":2147483648,"huge":18446744073709551615}})";
  // Seeded directly into the items, not through the storage, so the write count stays 0 until the
  // store itself saves.
  page->items[KEY] = asFound;
  testing::internal::CaptureStderr();
  auto opened = Open(page);
  WebPrefs& prefs = *opened.prefs;
  // A value of the wrong type does not make the document unreadable: opening says nothing, and the
  // report comes when the value is read.
  EXPECT_TRUE(opened.notice.empty());
  EXPECT_EQ(prefs.GetInt("ok"), 5);
  EXPECT_EQ(prefs.GetString("text"), "t");
  struct Case {
    const char* key;
    int read;
    const char* said;
  };
  // The last two values lie just past a limit: 2147483648 is one above the largest 32-bit int, and
  // 18446744073709551615 is the largest unsigned 64-bit integer. Some texts are only the start of
  // the message, which is enough for the search below.
  const Case cases[] = {
      {"money", 500, "holds text '500' where an int is expected; using 500."},
      {"word", -1, "holds text 'abc' where an int is expected; using -1 (the default)."},
      {"real", -1, "holds a real (1.5) where an int is expected; using -1 (the default)."},
      {"whole", 7, "holds a real (7) where an int is expected; using 7."},
      {"flag", -1, "holds true where"},
      {"none", -1, "holds null where"},
      {"list", -1, "holds a list of 1 where"},
      {"obj", -1, "holds an object where"},
      {"high", -1, "holds the integer 2147483648 (outside the int range)"},
      {"huge", -1, "holds the integer 18446744073709551615 (outside the int range)"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(prefs.HasKey(c.key)) << c.key;
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.read) << c.key;
    // The same read again: the value must not change, and a second report of the key would be
    // caught by the search below.
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.read) << c.key;
  }
  EXPECT_EQ(prefs.GetString("ok", "d"), "5");
  std::string said = testing::internal::GetCapturedStderr();
  for (const Case& c : cases) {
    const std::string line = std::string("[Prefs] '") + c.key + "' in localStorage '" + KEY + "' " + c.said;
    const std::size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << line << "\n" << said;
    // Searches on from just past the first match. If there was none, at + 1 wraps round to 0 and
    // this search fails to match too, so a missing line trips only the check above.
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "once per key: " << line;
  }
  EXPECT_EQ(page->writes, 0) << "reading changes nothing stored";

  testing::internal::CaptureStderr();
  // A key the document did not have, so the first save is set off without touching the wrong-typed
  // values.
  prefs.SetInt("PlayerMoney", 60);
  prefs.Save();
  prefs.SetInt("real", 3);
  prefs.Save();
  said = testing::internal::GetCapturedStderr();
  const std::string copy = std::string(KEY) + ".as-found-" + STAMP;
  EXPECT_EQ(page->items[copy], asFound) << "the document as found, copied before the first save over it";
  EXPECT_NE(said.find("Kept a copy of localStorage '" + std::string(KEY) + "' as it was found"), std::string::npos) << said;
  // The two items are the store and its copy; the second save, after "real" was set, must not add
  // a third.
  EXPECT_EQ(page->items.size(), 2u) << "one copy only";

  auto reopened = Open(page);
  EXPECT_EQ(reopened.prefs->GetInt("PlayerMoney"), 60);
  EXPECT_EQ(reopened.prefs->GetInt("real"), 3) << "a value written over a wrong-typed one is an int of ours";
  // The first save wrote what each read used over what it found: the next visit finds the
  // document clean, so it neither reports them nor copies it again.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    if (std::string(c.key) == "real") continue;  // written over with 3 above
    // The default is now -2 where the earlier reads passed -1. Getting -1 back for "word"
    // therefore shows that -1 was stored as an int, not that the default was used again.
    EXPECT_EQ(reopened.prefs->GetInt(c.key, -2), c.read) << c.key;
  }
  // Gives Save a change to write, so a second copy would appear here if the document still counted
  // as wrong-typed.
  reopened.prefs->SetInt("PlayerMoney", 70);
  reopened.prefs->Save();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(page->items.size(), 2u) << "still one copy";
}

// A full storage refused the copy as found, and the next save went over the document
// anyway: the values as found were lost without a word.
TEST(WebPrefs, WhileTheCopyAsFoundCannotBeMade_TheWrongTypedValuesStayAsFound) {
  auto page = std::make_shared<Page>();
  const std::string asFound = R"({"quorble_prefs":1,"values":{"money":"lots","skin":2}})";
  page->items[KEY] = asFound;
  auto opened = Open(page);
  WebPrefs& prefs = *opened.prefs;
  testing::internal::CaptureStderr();
  // This read finds the text "lots" where an int is wanted, which is what makes a copy necessary
  // before the value may be replaced.
  EXPECT_EQ(prefs.GetInt("money", 0), 0);
  const std::string copy = std::string(KEY) + ".as-found-" + STAMP;
  page->refuseWritesTo = copy;  // room for the store itself, none for a copy
  prefs.SetInt("skin", 3);
  prefs.Save();
  prefs.SetInt("skin", 4);
  prefs.Save();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Could not keep a copy"), std::string::npos) << said;
  // The first and last match are at the same place, so the message appears once although two saves
  // met the refusal.
  EXPECT_EQ(said.find("Could not keep a copy"), said.rfind("Could not keep a copy")) << "said once: " << said;
  EXPECT_NE(page->items[KEY].find("\"money\":\"lots\""), std::string::npos) << "kept as found: " << page->items[KEY];

  page->refuseWritesTo.clear();
  // Nothing is set after the refusal is lifted, so the outstanding repair alone must be enough for
  // Save to act.
  prefs.Save();
  // The copy holds the text as first opened, with skin 2, although skin has since been set to 3
  // and then 4.
  EXPECT_EQ(page->items[copy], asFound);
  EXPECT_EQ(page->items[KEY].find("lots"), std::string::npos) << "repaired once the copy is kept";
}

TEST(WebPrefs, AnUnreadableDocumentIsSetAsideAndAFreshStoreStarts) {
  // Beyond broken JSON, these cover a root that is a list, a missing "quorble_prefs" mark with and
  // without values, a mark of 2 instead of 1, and values given as a list instead of an object.
  const char* const documents[] = {
      "not json at all",
      "{\"quorble_prefs\":1,\"values\":{\"money\":",  // cut short
      "[1,2,3]",
      "{}",
      "{\"values\":{\"money\":5}}",
      "{\"quorble_prefs\":2,\"values\":{}}",
      "{\"quorble_prefs\":1,\"values\":[]}",
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    auto page = std::make_shared<Page>();
    page->items[KEY] = document;
    auto opened = Open(page);
    const std::string aside = std::string(KEY) + ".corrupt-" + STAMP;
    // Checked with count first, because operator[] on the next line would insert an empty entry
    // for a missing key.
    ASSERT_TRUE(page->items.count(aside));
    EXPECT_EQ(page->items[aside], document);
    EXPECT_NE(opened.notice.find(aside), std::string::npos) << opened.notice;
    EXPECT_TRUE(opened.prefs->Persistent());
    // Nothing is salvaged: the document with money 5 but no mark still gives a store without that
    // key.
    EXPECT_FALSE(opened.prefs->HasKey("money"));
    // The fresh store is in place at once, so the next start reads it and sets nothing aside.
    auto again = Open(page);
    EXPECT_TRUE(again.notice.empty()) << again.notice;
    EXPECT_EQ(page->items.size(), 2u);
  }
}

TEST(WebPrefs, ASetAsideCopyNeverOverwritesAnEarlierOne) {
  auto page = std::make_shared<Page>();
  const std::string aside = std::string(KEY) + ".corrupt-" + STAMP;
  page->items[aside] = "the first copy";
  // With the plain name and "-2" both taken, the next free name is "-3".
  page->items[aside + "-2"] = "the second copy";
  page->items[KEY] = "garbage";
  auto opened = Open(page);
  EXPECT_EQ(page->items[aside], "the first copy");
  EXPECT_EQ(page->items[aside + "-2"], "the second copy");
  EXPECT_EQ(page->items[aside + "-3"], "garbage");
}

TEST(WebPrefs, WhenTheDocumentCannotBeSetAsideItIsLeftAsItIs) {
  auto page = std::make_shared<Page>();
  page->items[KEY] = "garbage";
  // Only the set-aside name is refused. The main key could still be written, so finding "garbage"
  // there at the end shows the store holding back by itself.
  page->refuseWritesTo = std::string(KEY) + ".corrupt-" + STAMP;
  Engine engine;
  auto opened = Open(page);
  EXPECT_FALSE(opened.prefs->Persistent());
  EXPECT_NE(opened.notice.find("could not be set aside"), std::string::npos) << opened.notice;
  opened.prefs->SetInt("money", 10);
  EXPECT_EQ(opened.prefs->GetInt("money"), 10);
  opened.prefs->EndFrame(engine);
  // Destroys the store before the checks, since teardown is a save point as well as the end of a
  // frame.
  opened.prefs.reset();
  EXPECT_EQ(page->items[KEY], "garbage");
  EXPECT_EQ(page->writes, 0);
}

TEST(WebPrefs, WithoutReadableStorageTheStoreKeepsItsValuesForTheVisit) {
  auto page = std::make_shared<Page>();
  // Set before opening, because opening is when the stored document is read.
  page->readRefused = true;
  Engine engine;
  auto opened = Open(page);
  ASSERT_TRUE(opened.prefs);
  EXPECT_FALSE(opened.prefs->Persistent());
  EXPECT_NE(opened.notice.find("SecurityError"), std::string::npos) << opened.notice;
  opened.prefs->SetString("name", "Ada");
  opened.prefs->EndFrame(engine);
  EXPECT_EQ(opened.prefs->GetString("name"), "Ada");
  EXPECT_EQ(page->writes, 0);
}

TEST(WebPrefs, ARefusedWriteKeepsTheChangesAndIsRetriedAndReportedOnce) {
  auto page = std::make_shared<Page>();
  Engine engine;
  auto opened = Open(page);
  WebPrefs& prefs = *opened.prefs;
  page->refuseWritesTo = "*";
  prefs.SetInt("money", 300);
  prefs.EndFrame(engine);
  // A second failing frame with no new change: the write stays pending, and the log must still
  // hold one report.
  prefs.EndFrame(engine);
  EXPECT_TRUE(prefs.HasPendingWrites());
  EXPECT_NE(prefs.LastError().find("QuotaExceededError"), std::string::npos);
  auto reports = [&engine](const char* what) {
    int n = 0;
    // Adds 1 for each log line that contains the text, however often it occurs within that line.
    for (const std::string& line : engine.Log().Lines()) n += line.find(what) != std::string::npos;
    return n;
  };
  EXPECT_EQ(reports("Could not save"), 1);

  page->refuseWritesTo.clear();
  // The first frame retries the pending write without a new set and succeeds; the second is idle
  // and must not announce the recovery again.
  prefs.EndFrame(engine);
  prefs.EndFrame(engine);
  EXPECT_FALSE(prefs.HasPendingWrites());
  EXPECT_TRUE(prefs.LastError().empty());
  EXPECT_EQ(reports("again"), 1) << "the recovery is said once too";
  auto reopened = Open(page);
  EXPECT_EQ(reopened.prefs->GetInt("money"), 300);
}

TEST(WebPrefs, AStringThatIsNotUtf8DoesNotStopTheSave) {
  auto page = std::make_shared<Page>();
  auto opened = Open(page);
  // The byte 0xff never occurs in valid UTF-8. The literal is split because "b" is a hex digit and
  // would otherwise be read as part of the escape.
  opened.prefs->SetString("bad", std::string("a\xff"
                                             "b"));
  opened.prefs->SetInt("money", 9);
  opened.prefs->Save();
  auto reopened = Open(page);
  EXPECT_EQ(reopened.prefs->GetInt("money"), 9);
  // Only the key's presence is checked, so the text that comes back for the bad bytes is left
  // open.
  EXPECT_TRUE(reopened.prefs->HasKey("bad"));
}

}  // namespace
}  // namespace qb
