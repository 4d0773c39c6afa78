// The font check the build runs over content/languages/: a character the font cannot
// draw fails it, naming the file, the key and the character; a languages folder whose
// every character is there passes and leaves its stamp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  // Exit code of the tool, or -1 when the command did not exit normally, a value no test here
  // expects.
  int status;
  std::string err;
};

class GlyphCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id together keep tests running side by side out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("qb_glyphcheck_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    // Process ids come round again, so a folder left by an interrupted run could still hold a
    // stamp or a language file.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& text) {
    // Names may hold folders, as in languages/en/strings.json, and ofstream does not create them.
    fs::create_directories((dir / name).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool is started on it.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  ToolRun Check(const std::string& args) {
    // The line goes through a shell, so callers put quotes round the paths in args themselves.
    // Only stderr is captured.
    const std::string cmd = std::string("\"") + QB_GLYPHCHECK_TOOL + "\" --font \"" + QB_SOURCE_DIR +
                            "/content/fonts/Fredoka-Bold.ttf\" " + args + " 2>\"" + (dir / "err.txt").string() + "\"";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "err.txt");
    std::stringstream err;
    err << in.rdbuf();
    // system() gives back a wait status, not an exit code, so it has to be unpacked before it is
    // compared with 0, 1 or 2.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, err.str()};
  }
  fs::path dir;
};

}  // namespace

TEST_F(GlyphCheck, EveryCharacterThere_PassesAndStamps) {
  Write("languages/en/strings.json", R"({"hud.skip": "SKIP", "ads.banner": "Ad  \u00b7  Sponsored"})");
  // The \n reaches the tool as a JSON escape too; a line break in a text must not count as a
  // missing character.
  Write("languages/es/strings.json", R"({"end.title": "¡NIVEL SUPERADO!", "q": "¿AÑO?\nÜ"})");
  Write("languages/es/alphabet.json", R"({"letters": ["A", "Ñ"], "folding": {"Á": "A"}})");
  const ToolRun r = Check("--stamp \"" + (dir / "stamp.txt").string() + "\" \"" + (dir / "languages").string() + "\"");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "stamp.txt"));
}

TEST_F(GlyphCheck, AMissingGlyph_FailsNamingTheFileTheKeyAndTheCharacter) {
  struct Case {
    const char* file;
    const char* text;
    std::string named;  // after the file's path
  };
  const Case cases[] = {
      {"languages/pl/strings.json", R"({"hud.skip": "POMIŃ"})", ": 'hud.skip': the font "},
      {"languages/pl/alphabet.json", R"({"letters": ["A", "B", "Ł"]})", ": 'letters[2]': the font "},
      {"languages/pl/alphabet.json", R"({"folding": {"Ś": "S"}})", ": 'folding.Ś (the key itself)': the font "},
  };
  for (const Case& c : cases) {
    // Without this the strings.json of the first case would still be there for the second, which
    // writes alphabet.json, and would add a fault of its own.
    fs::remove_all(dir / "languages");
    const std::string path = Write(c.file, c.text);
    const ToolRun r = Check("--stamp \"" + (dir / "stamp.txt").string() + "\" \"" + (dir / "languages").string() + "\"");
    EXPECT_EQ(r.status, 1) << c.text;
    EXPECT_NE(r.err.find(path + c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("has no glyph for"), std::string::npos) << r.err;
    // The stamp is not removed between cases, so this also holds for the cases before.
    EXPECT_FALSE(fs::exists(dir / "stamp.txt"));
  }
  // The character and its code point, for the one a reader cannot see in a terminal.
  const ToolRun r = Check("\"" + Write("languages/pl/strings.json", R"({"a": "Ń"})") + "\"");
  EXPECT_NE(r.err.find("'Ń' (U+0143)"), std::string::npos) << r.err;
}

TEST_F(GlyphCheck, AFileThatIsNoJson_IsABadInputNamingIt) {
  // The text ends where the value should start. The status for it is 2, apart from the 1 of a
  // missing glyph.
  const std::string path = Write("languages/es/strings.json", "{\"a\": ");
  const ToolRun r = Check("\"" + (dir / "languages").string() + "\"");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(path + ": not valid JSON"), std::string::npos) << r.err;
}
