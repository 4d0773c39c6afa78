// The localStorage preferences store: opening (and setting aside unreadable documents),
// the in-memory view, and the per-frame write of the whole document.
#include "platform/backend/web/WebPrefs.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/WritableFile.h"

namespace qb {

namespace {

// Local time as eight digits, a dash and six digits. It resolves to one second, so two copies can
// ask for the same name; FreeAsideKey settles that.
std::string LocalTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// A key for the set-aside copy that holds nothing yet. Nothing is ever overwritten: an
// earlier copy from the same second keeps its place.
Result<std::string> FreeAsideKey(KeyValueStorage& storage, const std::string& base) {
  std::string key = base;
  // Tries the base itself, then base-2, base-3 and so on. A read that fails ends the search, since
  // a key that cannot be read cannot be taken for free.
  for (int n = 2;; ++n) {
    Result<std::optional<std::string>> existing = storage.Read(key);
    if (!existing) return Fail(existing.Error());
    if (!*existing) return key;
    key = base + "-" + std::to_string(n);
  }
}

// Keeps a value that is neither an int in range nor a string: its JSON text, from which Serialize
// writes it back, and a wording for the log.
WebPrefs::Foreign DescribeForeign(const nlohmann::json& v) {
  WebPrefs::Foreign f;
  f.json = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (v.is_number_integer()) {
    f.found = "the integer " + f.json + " (outside the int range)";
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    f.found = std::string("a real (") + buf + ")";
    // Only a whole number within int range gets an int reading: 3.0 gives 3, while 3.5 and 3e9
    // give none. The range is tested before the cast, which is undefined for a double that does
    // not fit.
    if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) f.asInt = static_cast<int>(d);
  } else if (v.is_boolean()) {
    f.found = v.get<bool>() ? "true" : "false";
  } else if (v.is_null()) {
    f.found = "null";
  } else if (v.is_array()) {
    f.found = "a list of " + std::to_string(v.size());
  } else {
    f.found = "an object";
  }
  return f;
}

}  // namespace

// Builds the whole document from both maps. The typed values go in after the foreign ones, so a
// key present in both ends up with its typed value.
std::string WebPrefs::Serialize(const std::map<std::string, Value>& values, const std::map<std::string, Foreign>& foreign) {
  nlohmann::json doc = nlohmann::json::object();
  nlohmann::json& out = doc["values"] = nlohmann::json::object();
  // Values of no type of ours are written back as they were: they are not ours to drop.
  for (const auto& [key, f] : foreign) out[key] = nlohmann::json::parse(f.json, nullptr, false);
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value))
      out[key] = *i;
    else
      out[key] = std::get<std::string>(value);
  }
  // Parse refuses a document without this marker, so one saved without it would be set aside as
  // unreadable at the next start.
  doc["quorble_prefs"] = FORMAT;
  // A string that is not valid UTF-8 must not stop the save of everything else.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Sorts the stored values into typed and foreign ones. The output maps are cleared only after the
// document's shape has passed, so a failure leaves them as they were. With a null `foreign`,
// values of other types are dropped.
Result<void> WebPrefs::Parse(const std::string& document, std::map<std::string, Value>& values,
                             std::map<std::string, Foreign>* foreign) {
  nlohmann::json doc = nlohmann::json::parse(document, nullptr, false);
  if (doc.is_discarded()) return Fail("not JSON");
  if (!doc.is_object()) return Fail("not a JSON object");
  auto format = doc.find("quorble_prefs");
  if (format == doc.end() || !format->is_number_integer() || format->get<long long>() != FORMAT)
    return Fail("no \"quorble_prefs\": " + std::to_string(FORMAT) + " format marker");
  auto stored = doc.find("values");
  if (stored == doc.end() || !stored->is_object()) return Fail("no \"values\" object");
  values.clear();
  if (foreign) foreign->clear();
  for (auto it = stored->begin(); it != stored->end(); ++it) {
    const nlohmann::json& v = it.value();
    if (v.is_number_integer()) {
      // Only this store writes the document, and it writes 32-bit ints; a value out of
      // range was put there by hand and is never wrapped.
      long long n = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)
                        ? LLONG_MAX
                        : v.get<long long>();
      // An unsigned value above LLONG_MAX was clamped first: 18446744073709551615 would otherwise
      // convert to -1 and pass this test. A value such as 3000000000 fails it and falls through to
      // the foreign values.
      if (n >= INT_MIN && n <= INT_MAX) {
        values[it.key()] = static_cast<int>(n);
        continue;
      }
    } else if (v.is_string()) {
      values[it.key()] = v.get<std::string>();
      continue;
    }
    if (foreign) (*foreign)[it.key()] = DescribeForeign(v);
  }
  return {};
}

// Ends in one of three ways. Storage that cannot be read gives a store that does not write; a
// missing or well-formed document gives a writable one; a malformed document is copied aside
// first, and the store is writable only if that copy succeeded.
WebPrefs::Opened WebPrefs::Open(std::unique_ptr<KeyValueStorage> storage, const std::string& key,
                                std::optional<std::string> timestamp) {
  Opened result;
  KeyValueStorage& s = *storage;
  Result<std::optional<std::string>> read = s.Read(key);
  if (!read) {
    result.prefs.reset(new WebPrefs(std::move(storage), key, false));
    result.notice =
        "[Prefs] The browser's localStorage cannot be read (" + read.Error() + "); progress is kept for this visit only.";
    return result;
  }
  const std::optional<std::string>& document = *read;
  std::map<std::string, Value> values;
  std::map<std::string, Foreign> foreign;
  // No document at all, as on a first visit, counts as a success with empty maps.
  Result<void> parsed = document ? Parse(*document, values, &foreign) : Result<void>();
  if (parsed) {
    result.prefs.reset(new WebPrefs(std::move(storage), key, true));
    result.prefs->_values = std::move(values);
    result.prefs->_foreign = std::move(foreign);
    // The raw text is held so that KeepCopyAsFound can store it before wrong-typed values are
    // saved over.
    if (document) result.prefs->_asFound = *document;
    if (timestamp) result.prefs->_timestamp = *timestamp;
    return result;
  }

  const std::string base = key + ".corrupt-" + (timestamp ? *timestamp : LocalTimestamp());
  // The copy has to be written before the fresh store is saved under the original key, because
  // that save replaces the only other copy of the document.
  Result<std::string> aside = FreeAsideKey(s, base);
  Result<void> setAside = aside ? s.Write(*aside, *document) : Fail(aside.Error());
  if (!setAside) {
    result.prefs.reset(new WebPrefs(std::move(storage), key, false));
    result.notice = "[Prefs] The preferences in localStorage '" + key + "' were not readable (" + parsed.Error() +
                    ") and could not be set aside (" + setAside.Error() +
                    "); left them as they are and keep progress for this visit only.";
    return result;
  }
  result.prefs.reset(new WebPrefs(std::move(storage), key, true));
  // The fresh store replaces the unreadable document at once, so the next start does not
  // find it (and copy it aside) again.
  result.prefs->_dirty = true;
  // If this write fails, _dirty stays set and the next Save tries again.
  result.prefs->Save();
  result.notice = "[Prefs] The preferences in localStorage '" + key + "' were not readable (" + parsed.Error() +
                  "); set them aside under '" + *aside + "' and started a fresh store.";
  return result;
}

WebPrefs::WebPrefs(std::unique_ptr<KeyValueStorage> storage, std::string key, bool writable)
    : _storage(std::move(storage)), _key(std::move(key)), _writable(writable) {}

WebPrefs::~WebPrefs() {
  // Writes made after the last frame ended (teardown) are still the player's.
  Save();
}

// A foreign value counts as present too, so a key holding null or a list answers true.
bool WebPrefs::HasKey(const std::string& key) const { return _values.count(key) != 0 || _foreign.count(key) != 0; }

// Although const, a read that meets a wrong type can note a repair through ReportWrongType, which
// a later Save then writes.
int WebPrefs::GetInt(const std::string& key, int defaultValue) const {
  return ReadPrefsIntReporting(_values, _foreign, key, defaultValue,
                               [this](const std::string& k, const std::string& found, const std::string& used,
                                      const PrefsValue& value) { ReportWrongType(k, found, used, value); });
}

std::string WebPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  return ReadPrefsStringReporting(_values, _foreign, key, defaultValue,
                                  [this](const std::string& k, const std::string& found, const std::string& used,
                                         const PrefsValue& value) { ReportWrongType(k, found, used, value); });
}

void WebPrefs::ReportWrongType(const std::string& key, const std::string& found, const std::string& used,
                               std::optional<Value> repair) const {
  // emplace keeps the first repair noted for a key: if one read brings 5 and a later one 7 before
  // the save, 5 is stored.
  if (repair) _repairs.emplace(key, std::move(*repair));
  if (!_asFound.empty()) _copyBeforeSave = true;
  // Logs a key once per store; the repair and the copy request above are still noted on later
  // calls.
  if (!_reported.insert(key).second) return;
  // The page's console is its log.
  const std::string line =
      "[Prefs] '" + ClipForLog(key) + "' in localStorage '" + _key + "' holds " + found + "; using " + used + ".";
  std::fprintf(stderr, "%s\n", line.c_str());
}

// Stores the document as it was opened under a free key. False means the copy failed, and Save
// then holds the repairs back.
bool WebPrefs::KeepCopyAsFound() {
  if (_asFound.empty()) return true;
  const std::string base = _key + ".as-found-" + (_timestamp.empty() ? LocalTimestamp() : _timestamp);
  Result<std::string> copy = FreeAsideKey(*_storage, base);
  Result<void> kept = copy ? _storage->Write(*copy, _asFound) : Fail(copy.Error());
  if (!kept) {
    const std::string& error = kept.Error();
    // Save may run each frame, so a failure is printed only when its message differs from the last
    // one.
    if (error != _copyFailure) {
      _copyFailure = error;
      std::fprintf(stderr,
                   "[Prefs] Could not keep a copy of localStorage '%s' as it was found (%s); its wrong-typed values stay as "
                   "they are, and the copy is tried again at the next save.\n",
                   _key.c_str(), error.c_str());
    }
    return false;
  }
  std::fprintf(stderr,
               "[Prefs] Kept a copy of localStorage '%s' as it was found, before saving over its wrong-typed values: '%s'.\n",
               _key.c_str(), copy->c_str());
  _copyBeforeSave = false;
  // With the text gone, later reports ask for no second copy.
  _asFound.clear();
  return true;
}

void WebPrefs::SetInt(const std::string& key, int value) { Set(key, value); }

void WebPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void WebPrefs::Set(const std::string& key, Value value) {
  auto f = _foreign.find(key);
  if (f != _foreign.end()) {
    // Reported before the erase, which would destroy the text `found` refers to. The report also
    // asks for the copy, ahead of the save that replaces the old value.
    ReportWrongType(key, f->second.found, "the new value written over it");
    _foreign.erase(f);
    _dirty = true;
  }
  // A repair left pending would be stored by the next Save over the value set here: a noted 0
  // would replace a new 5.
  _repairs.erase(key);  // the game's own value goes over it instead
  if (StorePrefsValue(_values, key, std::move(value))) _dirty = true;
}

// Writes the whole document if something changed. The order matters: copy the old text, apply the
// repairs, then write over the key.
void WebPrefs::Save() {
  if (!_writable) return;
  // A failed copy holds back only the repairs. Other changes are still written, and whatever
  // remains in _foreign goes back as it was found.
  const bool copied = !_copyBeforeSave || KeepCopyAsFound();
  if (copied && !_repairs.empty()) {
    // Saved over at once, so the next visit neither reports them nor copies again.
    for (auto& [key, value] : _repairs) {
      _foreign.erase(key);
      StorePrefsValue(_values, key, value);
    }
    _repairs.clear();
    _dirty = true;
  }
  if (!_dirty) return;
  // On failure _dirty stays set, so the next call serializes everything again, including changes
  // made since.
  if (Result<void> written = _storage->Write(_key, Serialize(_values, _foreign)); !written) {
    _lastError = written.Error();
    return;
  }
  _dirty = false;
  _lastError.clear();
}

void WebPrefs::SaveAndReport(Engine& engine) {
  Save();
  // Logs only a change of state: the same error over 100 frames gives one line, and the first save
  // that works afterwards gives another.
  if (_lastError == _lastReported) return;
  std::string line;
  if (_lastError.empty())
    line = "[Prefs] Saved to localStorage '" + _key + "' again; every change kept meanwhile is in it.";
  else
    line = "[Prefs] Could not save to localStorage '" + _key + "' (" + _lastError +
           "); the changes are kept and saving is retried each frame.";
  _lastReported = _lastError;
  // The page's debug log is the console.
  engine.Log().Write(line);
}

void WebPrefs::EndFrame(Engine& engine) { SaveAndReport(engine); }

void WebPrefs::OnQuit(Engine& engine) { SaveAndReport(engine); }

}  // namespace qb
