// Letters and alphabets on their own: UTF-8 read strictly and written back, a language's
// case table and folds, and the alphabet refusing a table that would make a key no one
// can type or fold a letter that has a key of its own.
#include <gtest/gtest.h>

#include <string>

#include "common/Alphabet.h"
#include "common/Letter.h"

using namespace qb;

namespace {

// The Spanish table as content/languages/es/alphabet.json has it.
Alphabet::Source SpanishSource() {
  // In order: code, keys, fillers, upper case, lower case, folds. Upper and lower are paired by
  // position, 33 letters each: the 27 keys and six accented vowels. Those six are in the case
  // table but are not keys, so each needs a fold to reach one; Ñ is a key and must have none.
  return {"es",
          "ABCDEFGHIJKLMNÑOPQRSTUVWXYZ",
          "ABCDEFGHIJKLMNÑOPQRSTUVWXYZ",
          "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚÜ",
          "abcdefghijklmnñopqrstuvwxyzáéíóúü",
          {{"Á", "A"}, {"É", "E"}, {"Í", "I"}, {"Ó", "O"}, {"Ú", "U"}, {"Ü", "U"}}};
}

}  // namespace

TEST(Utf8, ReadsEveryLengthAndWritesItBack) {
  // The samples cover UTF-8 sequences of one, two, three and four bytes. The empty string is valid
  // input too: it reads as no letters, not as an error.
  for (const std::string text : {"CAT", "Ñ", "ñandú", "€", "😀", ""}) {
    const Result<Letters> read = LettersFromUtf8(text);
    ASSERT_TRUE(read) << text << ": " << read.Error();
    EXPECT_EQ(Utf8Of(*read), text);
  }
  EXPECT_EQ(LettersFromUtf8("Ñ")->size(), 1u) << "one letter, two bytes";
  EXPECT_EQ(LettersFromUtf8("Ñ")->front(), Letter{U'Ñ'});
  EXPECT_EQ(LettersFromUtf8("a😀")->back(), Letter{U'\U0001F600'});
}

struct Malformed {
  const char* name;
  std::string bytes;
  // Byte positions count from 0, so the stray byte in "A\x80" is at byte 1.
  std::string message;  // the whole message: where, which bytes, why
};

class Utf8Refuses : public ::testing::TestWithParam<Malformed> {};

// Reading stops with an error, never a replacement character or a shortened word, so bad content
// can be reported by its exact place.
TEST_P(Utf8Refuses, NamingTheByteAndWhy) {
  const Result<Letters> read = LettersFromUtf8(GetParam().bytes);
  ASSERT_FALSE(read) << GetParam().name;
  EXPECT_EQ(read.Error(), GetParam().message);
}

// A hex escape runs on for as long as hex digits follow. "\xC3N" works because N is not one; a
// letter from A to F in its place would be taken into the escape. The surrogate case spells
// U+D800, and the one past the end spells U+110000, one above the last code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Refuses,
    ::testing::Values(
        Malformed{"StrayContinuation", "A\x80", "not UTF-8 at byte 1 (0x80): a continuation byte with no lead byte"},
        Malformed{"CutShortAtTheEnd", "CA\xC3", "not UTF-8 at byte 2 (0xC3): the sequence is cut short"},
        Malformed{"CutShortByALetter", "\xC3N", "not UTF-8 at byte 0 (0xC3 0x4E): the sequence is cut short"},
        Malformed{"Overlong", "\xC0\xAF", "not UTF-8 at byte 0 (0xC0 0xAF): an overlong form"},
        Malformed{"Surrogate", "\xED\xA0\x80", "not UTF-8 at byte 0 (0xED 0xA0 0x80): a surrogate"},
        Malformed{"PastTheLastCodePoint", "\xF4\x90\x80\x80", "not UTF-8 at byte 0 (0xF4 0x90 0x80 0x80): past U+10FFFF"},
        Malformed{"NotALeadByte", "\xFF", "not UTF-8 at byte 0 (0xFF): not a lead byte"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

TEST(Alphabet, SpanishKeepsItsTildeNAndFoldsTheAccentedVowels) {
  const Result<Alphabet> es = Alphabet::Make(SpanishSource());
  ASSERT_TRUE(es) << es.Error();
  struct Case {
    const char* word;
    const char* keys;
  } cases[] = {{"niño", "NIÑO"},   {"biberón", "BIBERON"}, {"PINGÜINO", "PINGUINO"},
               {"Árbol", "ARBOL"}, {"sofá", "SOFA"},       {"ÑANDÚ", "ÑANDU"}};
  for (const Case& c : cases) {
    // Spell goes through the case table and then the folds: the ñ of "niño" becomes Ñ, which is a
    // key and stays, while the ü of "pingüino" would become Ü, which has no key and is folded onto
    // U.
    const Result<Letters> spelled = es->Spell(c.word);
    ASSERT_TRUE(spelled) << c.word << ": " << spelled.Error();
    EXPECT_EQ(Utf8Of(*spelled), c.keys) << c.word;
  }
  EXPECT_EQ(es->Lower(Letter{U'Ñ'}), Letter{U'ñ'});
  EXPECT_EQ(es->Fillers().size(), 27u) << "Ñ is drawn as a filler like any other key";
  // ç is in neither the case table nor the folds, so the whole word is refused instead of being
  // spelled without it. The message names no file; the level loader's message adds that.
  const Result<Letters> french = es->Spell("garçon");
  ASSERT_FALSE(french);
  EXPECT_EQ(french.Error(), "letter 'ç' is not in the alphabet");
}

TEST(Alphabet, EnglishIsWhatARecordWithoutContentHas) {
  // A default-constructed alphabet is complete as it stands: it does not go through Make, so there
  // is no Result to check.
  const Alphabet en;
  EXPECT_EQ(en.Code(), "en");
  EXPECT_EQ(Utf8Of(en.Keys()), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(en.Fillers(), en.Keys());
  EXPECT_EQ(Utf8Of(*en.Spell("Cup")), "CUP");
  EXPECT_FALSE(en.Spell("niño")) << "English has no key for ñ and folds nothing";
}

struct BadTable {
  const char* name;
  Alphabet::Source source;
  std::string message;
};

class AlphabetRefuses : public ::testing::TestWithParam<BadTable> {};

TEST_P(AlphabetRefuses, NamingTheFieldAndTheLetter) {
  const Result<Alphabet> made = Alphabet::Make(GetParam().source);
  ASSERT_FALSE(made) << GetParam().name;
  EXPECT_EQ(made.Error(), GetParam().message);
}

// Starts from the valid Spanish table and applies one change, so the expected message can only
// come from that change. It takes a plain function pointer, so the lambdas passed in must not
// capture anything.
Alphabet::Source With(void (*change)(Alphabet::Source&)) {
  Alphabet::Source s = SpanishSource();
  change(s);
  return s;
}

// Some numbers here follow from UTF-8 lengths. Cutting two bytes from the lower-case string
// removes just ü, which leaves 32 letters against 33. The stray 0xC3 is at byte 28 because the 26
// plain letters before it take one byte each and Ñ takes two. Changing the Spanish table changes
// these numbers as well.
INSTANTIATE_TEST_SUITE_P(Cases, AlphabetRefuses,
                         ::testing::Values(BadTable{"FoldsALetterWithAKey", With([](Alphabet::Source& s) { s.fold["Ñ"] = "N"; }),
                                                    "fold: letter 'Ñ' has a key of its own and is never folded"},
                                           BadTable{"FoldsOntoNoKey", With([](Alphabet::Source& s) { s.fold["Ç"] = "Ç"; }),
                                                    "fold: letter 'Ç' folds onto 'Ç', which has no key"},
                                           BadTable{"FillerWithoutAKey", With([](Alphabet::Source& s) { s.fillers += "Ç"; }),
                                                    "fillers: letter 'Ç' has no key (it is not in \"letters\")"},
                                           BadTable{"KeyTwice", With([](Alphabet::Source& s) { s.letters += "A"; }),
                                                    "letters: letter 'A' is listed twice"},
                                           BadTable{"NoKeys", With([](Alphabet::Source& s) { s.letters.clear(); }),
                                                    "letters: expected at least one letter (the keys)"},
                                           BadTable{
                                               "CaseTableUnpaired",
                                               With([](Alphabet::Source& s) { s.lower.resize(s.lower.size() - 2); }),  // ü off
                                               "upper, lower: expected the same number of letters, paired in order (33 and 32)"},
                                           BadTable{"LowerCaseKey", With([](Alphabet::Source& s) {
                                                      // ç goes into the keys, and the pair Ç and ç into
                                                      // the case table. Both case strings then have 34
                                                      // letters, so the pairing check passes and the
                                                      // lower-case key is the fault that gets reported.
                                                      s.letters += "ç";
                                                      s.upper += "Ç";
                                                      s.lower += "ç";
                                                    }),
                                                    "letters: letter 'ç' is lower case in \"lower\"; keys are upper case"},
                                           BadTable{"NotUtf8", With([](Alphabet::Source& s) { s.letters += "\xC3"; }),
                                                    "letters: not UTF-8 at byte 28 (0xC3): the sequence is cut short"}),
                         [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });
