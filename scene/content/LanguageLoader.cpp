// Reads content/languages: one folder per language, named by its code, holding its
// alphabet.json (the keys, the fillers, the case table and the folds). The folders are
// the language list, so a language is added by adding its folder. A content folder
// without languages/ plays English alone.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"

namespace qb {

namespace {

using namespace json_fields;

// Codes such as "en", "es" or "pt-br": a folder name that is safe in every message and path.
bool IsLanguageCode(const std::string& code) {
  // The empty check comes first because all_of is true for an empty string. Dots, slashes, spaces
  // and capitals are all refused, so "pt-br" passes while "PT" and "pt_br" do not.
  return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

Result<void> ReadAlphabet(const std::string& path, const std::string& code, Alphabet& out) {
  nlohmann::json j;
  if (auto problem = ReadJsonFile(path, j); !problem) return problem;
  if (!j.is_object()) return Fail(path + ": expected an object with \"letters\", \"fillers\", \"upper\", \"lower\" and \"fold\"");
  // A misspelled key such as "filler" stops the load here rather than being silently ignored. The
  // place is empty because the path is put in front of the message afterwards.
  if (auto p = UnknownKey(j, {"letters", "fillers", "upper", "lower", "fold"}, ""); !p) return Fail(path + ": " + p.Error());
  Alphabet::Source source;
  source.code = code;
  for (auto [key, field] : {std::pair{"letters", &source.letters}, std::pair{"fillers", &source.fillers},
                            std::pair{"upper", &source.upper}, std::pair{"lower", &source.lower}}) {
    // ReadString treats a missing key as success and leaves the field alone, so these four
    // required keys need their own presence check.
    if (!j.contains(key)) return Fail(path + ": missing \"" + key + "\"");
    if (auto p = ReadString(j, key, "", *field); !p) return Fail(path + ": " + p.Error());
  }
  // Unlike the four strings, the folds may be left out; source.fold then stays as it was
  // constructed.
  if (auto f = j.find("fold"); f != j.end()) {
    if (!f->is_object()) return Fail(path + ": fold: expected an object of letters, such as {\"Á\": \"A\"}");
    for (const auto& [from, to] : f->items()) {
      if (!to.is_string()) return Fail(path + ": fold." + Escaped(from) + ": expected a letter (a string)");
      source.fold[from] = to.get<std::string>();
    }
  }
  Result<Alphabet> made = Alphabet::Make(source);
  if (!made) return Fail(path + ": " + Escaped(made.Error()));
  // Reached only when every check has passed, so a failed read leaves the caller's alphabet
  // untouched.
  out = std::move(*made);
  return {};
}

}  // namespace

Result<void> LoadLanguageContent(const std::string& dir, GameContent& out) {
  const std::filesystem::path root = std::filesystem::path(dir) / "languages";
  std::map<std::string, Alphabet> languages;
  std::error_code ec;
  if (!std::filesystem::exists(root, ec)) {
    languages.emplace("en", Alphabet());
    out.languages = std::move(languages);
    return {};
  }
  if (!std::filesystem::is_directory(root, ec)) return Fail(root.string() + ": expected a folder with a folder per language");
  std::vector<std::string> codes;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    // Loose files beside the language folders are skipped, not reported.
    if (!entry.is_directory(ec)) continue;
    const std::string code = entry.path().filename().string();
    if (!IsLanguageCode(code))
      return Fail(root.string() + ": folder '" + Escaped(code) +
                  "' is not a language code (lower-case letters, digits and '-', such as \"en\" or \"pt-br\")");
    codes.push_back(code);
  }
  if (ec) return Fail(root.string() + ": cannot be listed (" + ec.message() + ")");
  // Directory order is unspecified; sorting makes the first problem reported the same on every
  // machine.
  std::sort(codes.begin(), codes.end());
  // Each level's "word" is spelled with the English alphabet, so once a languages folder exists it
  // must include en.
  if (std::find(codes.begin(), codes.end(), "en") == codes.end())
    return Fail(root.string() + ": expected the folder en (English, the answer of every level's \"word\")");
  for (const std::string& code : codes) {
    Alphabet alphabet;
    if (auto problem = ReadAlphabet((root / code / "alphabet.json").string(), code, alphabet); !problem) return problem;
    languages.emplace(code, std::move(alphabet));
  }
  out.languages = std::move(languages);
  return {};
}

}  // namespace qb
