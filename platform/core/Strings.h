// The texts a player reads, by key, in the language being played. Each language is a
// table (content/languages/<code>/strings.json); English is the table under every other,
// so a key a translation lacks shows its English text, and the debug log says so once
// per key. Texts may hold {name} placeholders that Format fills ("LEVEL {n}").
//
// Labels that show a key follow a change of language at once (LocalizedText); code that
// builds a text itself subscribes to OnLanguageChanged.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace qb {

class DebugLog;

class Strings {
 public:
  using Table = std::map<std::string, std::string>;
  static constexpr const char* FALLBACK = "en";

  explicit Strings(DebugLog* log = nullptr) : _log(log) {}

  // Every language found, by code. The current language stays when it is still among
  // them, else becomes English.
  void SetLanguages(std::map<std::string, Table> languages);
  // The codes in order (the folders' names sorted), for a control that cycles them.
  std::vector<std::string> Codes() const;
  bool Has(const std::string& code) const { return _languages.count(code) != 0; }

  // Plays `code` from now on; false (nothing changes) when no such language is loaded.
  // Raises OnLanguageChanged when the language is another than before.
  bool Use(const std::string& code);
  const std::string& Language() const { return _current; }
  // The code after the current one, wrapping (the settings' language button).
  std::string NextLanguage() const;

  // The text of `key` in the current language, else in English, else the key itself
  // (each fallback logged once).
  const std::string& Get(const std::string& key) const;
  // The English keys that start with `prefix` (the page's own texts are "web.").
  std::vector<std::string> Keys(const std::string& prefix) const;
  // Get with each {name} replaced by its value; an unknown {name} stays as written.
  std::string Format(const std::string& key, const std::vector<std::pair<std::string, std::string>>& args) const;

  Event<> OnLanguageChanged;

 private:
  const Table* TableOf(const std::string& code) const;
  void ReportOnce(const std::string& line) const;

  DebugLog* _log;
  std::map<std::string, Table> _languages;
  std::string _current = FALLBACK;
  mutable std::set<std::string> _reported;
};

// "es" from "es-MX", "es_ES.UTF-8" or "ES": the language part of a locale name, lower case.
std::string LanguageOfLocale(const std::string& locale);

}  // namespace qb
