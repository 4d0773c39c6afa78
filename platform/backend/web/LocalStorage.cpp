/*
 * Reads and writes single keys of localStorage through two JavaScript functions. Whatever the
 * browser throws is caught on the JavaScript side and comes back as -1 with a message on the C
 * heap; Take copies and frees it, and the methods turn it into a failed Result.
 */
#include "platform/backend/web/LocalStorage.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>

namespace qb {

namespace {

// Each returns 1 (done), 0 (read: no such key) or -1 (refused), and hands back a
// malloc'ed string: the value read, or the browser's reason for refusing.
EM_JS(int, qb_local_storage_read, (const char* key, char** out), {
  var text;
  var status = 1;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
    // Returns before anything is allocated, so the caller's pointer stays null and there is
    // nothing to free.
    if (text === null) return 0;
  } catch (e) {
    text = String(e && e.message ? e.message : e);
    status = -1;
  }
  var size = lengthBytesUTF8(text) + 1;
  var buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  HEAPU32[out >> 2] = buffer;
  return status;
});

EM_JS(int, qb_local_storage_write, (const char* key, const char* value, char** out), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    var text = String(e && e.name ? e.name + ": " + e.message : e);
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    HEAPU32[out >> 2] = buffer;
    return -1;
  }
});

std::string Take(char* text) {
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

}  // namespace

Result<std::optional<std::string>> LocalStorage::Read(const std::string& key) {
  char* text = nullptr;
  int status = qb_local_storage_read(key.c_str(), &text);
  if (status < 0) return Fail(Take(text));
  std::optional<std::string> value;
  // A key stored with an empty text gives an optional holding "", while a missing key gives an
  // empty optional.
  if (status > 0) value = Take(text);
  return value;
}

Result<void> LocalStorage::Write(const std::string& key, const std::string& value) {
  char* text = nullptr;
  if (qb_local_storage_write(key.c_str(), value.c_str(), &text) > 0) return {};
  return Fail(Take(text));
}

}  // namespace qb
