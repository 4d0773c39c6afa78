/*
 * Looks a text up in the current language's table, then in the English one, and falls back to the
 * key itself, so a lookup always has an answer. Format builds on that lookup, while Keys reads the
 * English table alone. The const lookups share a mutable set of reported lines, which keeps each
 * distinct miss to one log line until SetLanguages empties it.
 */
#include "platform/core/Strings.h"

#include <algorithm>
#include <cctype>

#include "platform/core/DebugLog.h"

namespace qb {

void Strings::SetLanguages(std::map<std::string, Table> languages) {
  _languages = std::move(languages);
  _reported.clear();
  // OnLanguageChanged is not raised here, even when the language falls back; only Use raises it.
  if (!Has(_current)) _current = FALLBACK;
}

std::vector<std::string> Strings::Codes() const {
  std::vector<std::string> codes;
  codes.reserve(_languages.size());
  for (const auto& [code, table] : _languages) codes.push_back(code);
  return codes;
}

bool Strings::Use(const std::string& code) {
  if (!Has(code)) return false;
  if (code == _current) return true;
  _current = code;
  OnLanguageChanged.Raise();
  return true;
}

std::string Strings::NextLanguage() const {
  if (_languages.empty()) return _current;
  // The first code sorting after the current one, which need not be loaded itself: with de, en and
  // es, en gives es, and es wraps to de.
  auto it = _languages.upper_bound(_current);
  return it == _languages.end() ? _languages.begin()->first : it->first;
}

const Strings::Table* Strings::TableOf(const std::string& code) const {
  auto it = _languages.find(code);
  return it == _languages.end() ? nullptr : &it->second;
}

void Strings::ReportOnce(const std::string& line) const {
  if (!_reported.insert(line).second) return;
  if (_log) _log->Write(line);
}

// The result refers into a table or to `key` itself, so it must not outlive the key passed in or
// the next SetLanguages.
const std::string& Strings::Get(const std::string& key) const {
  if (const Table* t = TableOf(_current)) {
    if (auto it = t->find(key); it != t->end()) return it->second;
  }
  if (const Table* english = TableOf(FALLBACK)) {
    if (auto it = english->find(key); it != english->end()) {
      if (_current != FALLBACK)
        ReportOnce("[Strings] languages/" + _current + "/strings.json has no '" + key + "'; showing the English text");
      return it->second;
    }
  }
  ReportOnce("[Strings] no language has the text '" + key + "'; showing the key");
  return key;
}

std::vector<std::string> Strings::Keys(const std::string& prefix) const {
  std::vector<std::string> keys;
  if (const Table* english = TableOf(FALLBACK))
    for (auto it = english->lower_bound(prefix); it != english->end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
      keys.push_back(it->first);
  return keys;
}

std::string Strings::Format(const std::string& key, const std::vector<std::pair<std::string, std::string>>& args) const {
  const std::string& pattern = Get(key);
  std::string out;
  out.reserve(pattern.size() + 8);
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i + 1);
      if (close != std::string::npos) {
        const std::string name = pattern.substr(i + 1, close - i - 1);
        auto arg = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
        if (arg != args.end()) {
          out += arg->second;
          i = close + 1;
          continue;
        }
      }
    }
    // A brace that opens no known name is copied alone and the scan resumes right after it, so in
    // "{a{n}" the inner {n} is still filled.
    out += pattern[i++];
  }
  return out;
}

std::string LanguageOfLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (c == '-' || c == '_' || c == '.' || c == '@') break;
    // tolower is undefined for negative values, hence the cast for bytes above 0x7f.
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

}  // namespace qb
