/*
 * Keeps events as finished JSON lines in a deque, with _bytes as their running size, and mirrors
 * the deque into storage as one document. The constructor restores that document, ReportEvent
 * appends a line and writes at once, and Deliver joins lines into beacon bodies and removes them
 * from the front once accepted. Work left over is picked up by EndFrame: _dirty marks a write
 * still owed, _due a delivery wanted until the deque is empty, and _waitFrames holds frame
 * deliveries back after a refusal.
 */
#include "platform/backend/web/WebAnalyticsOutbox.h"

#include <random>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/DebugLog.h"

namespace qb {

namespace {

constexpr std::size_t MAX_INSTALL_LENGTH = 64;

std::string RandomInstall() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> nibble(0, 15);
  std::string id;
  for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[nibble(device)];
  return id;
}

// The narrow alphabet matters: Write puts the name between quotes without escaping it.
bool IsInstall(const std::string& id) {
  if (id.empty() || id.size() > MAX_INSTALL_LENGTH) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  return true;
}

}  // namespace

WebAnalyticsOutbox::WebAnalyticsOutbox(std::unique_ptr<KeyValueStorage> storage, std::unique_ptr<BeaconSender> beacon,
                                       DebugLog* log, std::string install)
    : _storage(std::move(storage)), _beacon(std::move(beacon)), _log(log), _install(std::move(install)) {
  Load();
  // Runs after Load, so a stored name wins over the one passed in; a passed name with, say, a
  // capital letter is replaced by a random one.
  if (!IsInstall(_install)) _install = RandomInstall();
  // Events an earlier visit could not deliver go first.
  _due = !_events.empty();
}

// The page never tears the game down; a test does, and what it reported stays stored.
WebAnalyticsOutbox::~WebAnalyticsOutbox() {
  // With no log, a write that fails here goes unreported.
  _log = nullptr;
  if (_dirty) Write();
}

bool WebAnalyticsOutbox::SetEndpoint(const std::string& url) {
  if (!url.empty() && !IsEndpoint(url)) {
    // A rejected address also clears the one set before, so delivery stops.
    _endpoint.clear();
    return false;
  }
  _endpoint = url;
  return true;
}

void WebAnalyticsOutbox::Problem(const std::string& what) {
  if (_log) _log->Write("[Analytics outbox] localStorage '" + std::string(STORAGE_KEY) + "': " + what);
}

void WebAnalyticsOutbox::Load() {
  Result<std::optional<std::string>> read = _storage->Read(STORAGE_KEY);
  if (!read) {
    Problem("cannot be read (" + read.Error() + "); events of earlier visits stay where they are");
    return;
  }
  const std::optional<std::string>& document = *read;
  if (!document) return;
  // With exceptions off, broken JSON gives a discarded value, which is checked below.
  nlohmann::json doc = nlohmann::json::parse(*document, nullptr, false);
  auto damaged = [&](const std::string& why) {
    // Damage may show up after some events were already taken over, so both the list and its size
    // start again from zero.
    _events.clear();
    _bytes = 0;
    // Analytics are no part of the player's progress, and a copy would take storage
    // the preferences may need: the unreadable outbox is replaced.
    Problem("not an outbox of ours (" + why + "); " + std::to_string(document->size()) + " bytes replaced by an empty outbox");
    _dirty = true;
  };
  if (doc.is_discarded() || !doc.is_object()) return damaged("not a JSON object");
  auto format = doc.find("quorble_outbox");
  if (format == doc.end() || !format->is_number_integer() || format->get<long long>() != FORMAT)
    return damaged("no \"quorble_outbox\": " + std::to_string(FORMAT) + " format marker");
  auto install = doc.find("install");
  auto next = doc.find("next");
  auto events = doc.find("events");
  if (install == doc.end() || !install->is_string() || !IsInstall(install->get<std::string>()))
    return damaged("no \"install\" name");
  if (next == doc.end() || !next->is_number_unsigned() || next->get<std::uint64_t>() == 0)
    return damaged("no \"next\" event number");
  if (events == doc.end() || !events->is_array()) return damaged("no \"events\" list");
  for (const nlohmann::json& e : *events) {
    if (!e.is_object() || !e.contains("event") || !e["event"].is_string() || !e.contains("id") || !e["id"].is_string() ||
        !e.contains("data"))
      return damaged("an event without its name, id or data");
    std::string line = e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The extra byte is the separator: a newline in a beacon, a comma in the stored document.
    _bytes += line.size() + 1;
    _events.push_back({std::move(line)});
  }
  // Taken over only once every event has passed; a damaged document leaves the constructor's name
  // and the count at 1.
  _install = install->get<std::string>();
  _next = next->get<std::uint64_t>();
}

bool WebAnalyticsOutbox::Write() {
  std::string doc = "{\"quorble_outbox\":" + std::to_string(FORMAT) + ",\"install\":\"" + _install +
                    "\",\"next\":" + std::to_string(_next) + ",\"events\":[";
  for (std::size_t i = 0; i < _events.size(); ++i) {
    if (i) doc += ',';
    // Each line is already compact JSON, so it goes in as it is.
    doc += _events[i].line;
  }
  doc += "]}";
  if (Result<void> written = _storage->Write(STORAGE_KEY, doc); !written) {
    const std::string& error = written.Error();
    _dirty = true;
    // EndFrame repeats a failed write every frame; only a changed message is logged, not each
    // attempt.
    if (error != _lastWriteError)
      Problem("cannot be written (" + error + "); " + std::to_string(_events.size()) +
              " events are kept in memory and writing is retried each frame");
    _lastWriteError = error;
    return false;
  }
  if (!_lastWriteError.empty()) Problem("written again; every kept event is stored");
  _lastWriteError.clear();
  _dirty = false;
  return true;
}

void WebAnalyticsOutbox::ReportEvent(const std::string& eventName, const std::string& jsonData) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["event"] = eventName;
  // Kept as JSON, as the native outbox keeps it; a payload that is not JSON as a string.
  nlohmann::ordered_json data = nlohmann::ordered_json::parse(jsonData, nullptr, false);
  if (data.is_discarded()) data = jsonData;
  record["data"] = std::move(data);
  // The number is used up even when the event is dropped below, so ids may have gaps but do not
  // repeat.
  record["id"] = _install + "-" + std::to_string(_next++);
  // Bytes that are not valid UTF-8 are replaced instead of throwing, and line breaks inside
  // strings are escaped, so a record stays on one line.
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (line.size() + 1 > BEACON_BYTES) {
    Problem("an event '" + eventName.substr(0, 64) + "' of " + std::to_string(line.size()) +
            " bytes is larger than one delivery and is dropped");
    return;
  }
  // At 400 events one is dropped to make room; a large record may push out several small ones to
  // stay within the byte limit.
  while (!_events.empty() && (_events.size() >= MAX_EVENTS || _bytes + line.size() + 1 > MAX_BYTES)) {
    _bytes -= _events.front().line.size() + 1;
    _events.pop_front();
    if (_dropped++ == 0)
      Problem("full (" + std::to_string(MAX_EVENTS) + " events or " + std::to_string(MAX_BYTES / 1024) +
              " KB): the oldest events are dropped to keep the newest");
  }
  _bytes += line.size() + 1;
  _events.push_back({std::move(line)});
  // Stored before anything else happens: a tab may be closed at any moment.
  Write();
  if (_events.size() >= BATCH_SIZE) _due = true;
}

void WebAnalyticsOutbox::SendEventsBuffer() { _due = true; }

void WebAnalyticsOutbox::Deliver(int beacons) {
  for (int n = 0; n < beacons && !_events.empty(); ++n) {
    std::string body;
    std::size_t count = 0;
    // With 20 lines of 999 bytes, 16 fit (16 * 1000 of 16384 bytes); the other 4 stay, _due stays
    // set, and the next frame sends them.
    while (count < _events.size() && body.size() + _events[count].line.size() + 1 <= BEACON_BYTES) {
      body += _events[count].line;
      body += '\n';
      ++count;
    }
    if (!_beacon->Send(_endpoint, body)) {
      if (_waitFrames == 0 && _log)
        Problem("the browser refused to send " + std::to_string(count) + " events; they wait and are tried again shortly");
      _waitFrames = RETRY_FRAMES;
      return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      _bytes -= _events.front().line.size() + 1;
      _events.pop_front();
    }
    Write();
  }
  if (_events.empty()) _due = false;
}

void WebAnalyticsOutbox::EndFrame(Engine&) {
  // Comes before the wait and delivery checks, so storing is retried even while offline or
  // waiting.
  if (_dirty) Write();
  if (_waitFrames > 0) {
    --_waitFrames;
    return;
  }
  if (!_due || _endpoint.empty() || _events.empty() || !_beacon->Online()) return;
  Deliver(1);
}

void WebAnalyticsOutbox::OnQuit(Engine&) {
  // Ignores _due and _waitFrames; three full beacons come to 48 KB.
  if (_dirty) Write();
  // The page may never run again: what fits in the browser's beacon allowance goes now.
  if (!_endpoint.empty() && !_events.empty() && _beacon->Online()) Deliver(3);
}

}  // namespace qb
