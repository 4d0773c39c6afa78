// The preferences store of the browser build: int and string values by key, kept in
// the page's localStorage as one JSON document under one storage key.
//
// Reads and writes go to an in-memory view, so a write is seen at once by every later
// read. At the end of each frame (and at quit, which the page's hide runs) the whole
// store is written with one setItem of the document, so a closed tab leaves the state
// of some whole frame, never half of one. A write the browser refuses (quota, storage
// switched off) keeps the changes pending; the next frame tries again, and the failure
// is reported once per reason, and once more when saving works again.
//
// A stored value of a type no key of ours has (a real, true, null, a list, an integer
// past an int) stays in the document as it was. Reading it, or an int key that holds
// text, is reported once per key in one console line naming the key, what was found
// and the value used; before the next save, the document as found is copied aside
// once under "<key>.as-found-<timestamp>", and that save writes the value used over the
// wrong-typed one, so the next visit finds the document clean. While the copy cannot be
// made (a full storage), the wrong-typed values are left as found and the copy is tried
// again at each save, so the document as found is never lost without a word.
//
// A stored document that is not readable (not JSON, not ours) is copied aside under
// "<key>.corrupt-<timestamp>" with one console line, and a fresh store starts. When it
// cannot be copied aside, or when the page has no storage at all, the store keeps its
// values for this visit only and writes nothing, so nothing stored is ever overwritten.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/core/EngineModule.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/PrefsValues.h"
#include "platform/core/Result.h"

namespace qb {

// The page storage the store lives in: localStorage in the browser, a map in tests.
class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  // The value under `key` (empty when there is none), or why the storage cannot be read
  // at all.
  virtual Result<std::optional<std::string>> Read(const std::string& key) = 0;
  // Stores `value` under `key` in one step, or says why it was refused.
  virtual Result<void> Write(const std::string& key, const std::string& value) = 0;
};

class WebPrefs final : public PlayerPrefs, public EngineModule {
 public:
  static constexpr const char* STORAGE_KEY = "quorble.prefs";
  // The document's format marker: {"quorble_prefs": 1, "values": {key: int or string}}.
  static constexpr int FORMAT = 1;

  // No error half: the store always opens, at worst for this visit only.
  struct Opened {
    std::unique_ptr<WebPrefs> prefs;  // never null
    std::string notice;               // one line when a document was set aside or storage is missing
  };
  // `timestamp` names a set-aside copy; the current local time unless a test sets it.
  static Opened Open(std::unique_ptr<KeyValueStorage> storage, const std::string& key = STORAGE_KEY,
                     std::optional<std::string> timestamp = std::nullopt);

  ~WebPrefs() override;
  WebPrefs(const WebPrefs&) = delete;
  WebPrefs& operator=(const WebPrefs&) = delete;

  bool HasKey(const std::string& key) const override;
  // A key that holds a string reads as absent here (and an int key in GetString).
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  void SetInt(const std::string& key, int value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetString(const std::string& key, const std::string& value) override;
  // Writes the whole store if anything changed since the last good write.
  void Save() override;

  void EndFrame(Engine& engine) override;
  void OnQuit(Engine& engine) override;

  // False when the store keeps its values for this visit only.
  bool Persistent() const { return _writable; }
  bool HasPendingWrites() const { return _dirty; }
  // Why the last write failed, or "" after a good one.
  const std::string& LastError() const { return _lastError; }

  // A stored value in a type no key of ours has, kept as it was and only reported.
  struct Foreign {
    std::string json;          // the value as stored
    std::string found;         // "a real (1.5)", "true", "the integer 2147483648 (outside the int range)", ...
    std::optional<int> asInt;  // the same number as an int, when it is one exactly
  };
  // The document for a set of values, and back. Parse fails for a document that is not
  // a store of ours; values of other types go to `foreign` (or are dropped).
  using Value = PrefsValue;
  static std::string Serialize(const std::map<std::string, Value>& values, const std::map<std::string, Foreign>& foreign = {});
  static Result<void> Parse(const std::string& document, std::map<std::string, Value>& values,
                            std::map<std::string, Foreign>* foreign = nullptr);

 private:
  WebPrefs(std::unique_ptr<KeyValueStorage> storage, std::string key, bool writable);
  void Set(const std::string& key, Value value);
  void SaveAndReport(Engine& engine);
  // `repair`: the value used, which is saved over the wrong-typed one.
  void ReportWrongType(const std::string& key, const std::string& found, const std::string& used,
                       std::optional<Value> repair = std::nullopt) const;
  // False while the copy cannot be made (a full storage): it is tried again at the next save.
  bool KeepCopyAsFound();

  std::unique_ptr<KeyValueStorage> _storage;
  std::string _key;
  bool _writable = true;
  std::map<std::string, Value> _values;
  std::map<std::string, Foreign> _foreign;
  std::string _asFound;    // the document as read at open
  std::string _timestamp;  // names the as-found copy; "" for the current time
  mutable std::set<std::string> _reported;
  mutable std::map<std::string, Value> _repairs;  // wrong-typed values read, and what replaces them
  mutable bool _copyBeforeSave = false;
  bool _dirty = false;
  std::string _copyFailure;  // why the copy as found could not be made (said once)
  std::string _lastError;
  std::string _lastReported;
};

}  // namespace qb
