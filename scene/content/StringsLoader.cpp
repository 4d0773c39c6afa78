// Reads content/languages/<code>/strings.json, one folder per language: the folders are
// the language list, so a language is added without touching code. English is the table
// under every other and must be there; a translation may lack keys (they show in English
// and the debug log says so), but a key English does not have is a slip and is refused,
// with the English key it was most likely meant to be, and so is a text that loses or
// invents a {placeholder} of the English one. Each file must name its language in its
// own words ("language.name"), which the settings' language button shows.
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Strings.h"
#include "scene/GameContent.h"
#include "scene/content/JsonFields.h"

namespace qb {

namespace {

using namespace json_fields;

constexpr const char* LANGUAGE_NAME_KEY = "language.name";

bool IsLanguageCode(const std::string& code) {
  if (code.size() < 2 || code.size() > 8) return false;
  for (char c : code)
    if (c < 'a' || c > 'z') return false;
  return true;
}

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> names;
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string::npos) break;
    names.insert(text.substr(open + 1, close - open - 1));
  }
  return names;
}

std::string Listed(const std::set<std::string>& names) {
  if (names.empty()) return "none";
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "{" : ", {") + n + "}";
  return out;
}

Result<void> ReadTable(const std::string& path, Strings::Table& table) {
  nlohmann::json j;
  if (auto problem = ReadJsonFile(path, j); !problem) return problem;
  if (!j.is_object()) return Fail(path + ": expected a JSON object of texts by key, such as {\"hud.skip\": \"SKIP\"}");
  for (const auto& [key, value] : j.items()) {
    if (!value.is_string()) return Fail(path + ": '" + Escaped(key) + "': expected a string");
    table[key] = value.get<std::string>();
  }
  if (!table.count(LANGUAGE_NAME_KEY))
    return Fail(path + ": '" + LANGUAGE_NAME_KEY + "': missing; expected the language's name in its own words");
  return {};
}

Result<void> CheckAgainstEnglish(const std::string& path, const nlohmann::json& file, const Strings::Table& table,
                                 const Strings::Table& english) {
  std::vector<std::string_view> known;
  known.reserve(english.size());
  for (const auto& [key, text] : english) known.push_back(key);
  if (auto p = UnknownKey(file, known, path); !p) return p;
  for (const auto& [key, text] : table) {
    const std::set<std::string> want = Placeholders(english.at(key)), got = Placeholders(text);
    if (want != got)
      return Fail(path + ": '" + key + "': expected the placeholders of the English text (" + Listed(want) + "), found " +
                  Listed(got));
  }
  return {};
}

}  // namespace

Result<void> LoadStringsContent(const std::string& dir, GameContent& out) {
  namespace fs = std::filesystem;
  const std::string root = dir + "/languages";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return Fail(root + ": missing; expected a folder per language, with en/strings.json");
  std::set<std::string> codes;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
    if (!entry.is_directory()) continue;
    const std::string code = entry.path().filename().string();
    if (!IsLanguageCode(code))
      return Fail(root + "/" + Escaped(code) +
                  ": expected a language code of lower-case letters (\"en\", \"es\") as the folder's name");
    codes.insert(code);
  }
  if (ec) return Fail(root + ": cannot be listed (" + ec.message() + ")");
  if (!codes.count(Strings::FALLBACK)) return Fail(root + "/en/strings.json: missing; English is the language under every other");

  std::map<std::string, Strings::Table> languages;
  const std::string englishPath = root + "/en/strings.json";
  if (auto p = ReadTable(englishPath, languages[Strings::FALLBACK]); !p) return p;
  for (const std::string& code : codes) {
    if (code == Strings::FALLBACK) continue;
    const std::string path = root + "/" + code + "/strings.json";
    Strings::Table& table = languages[code];
    if (auto p = ReadTable(path, table); !p) return p;
    nlohmann::json file;
    if (auto p = ReadJsonFile(path, file); !p) return p;
    if (auto p = CheckAgainstEnglish(path, file, table, languages[Strings::FALLBACK]); !p) return p;
  }
  out.strings = std::move(languages);
  return {};
}

}  // namespace qb
