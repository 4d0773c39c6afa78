// The event-analytics service of the browser build. A tab's memory is gone when the tab
// closes, so every reported event is written at once into the page's localStorage (one
// JSON document under one key, written whole with one setItem), and the stored events
// are the outbox: bounded in count and bytes, the oldest dropped first when full.
//
// When an endpoint is set (tuning.json "analytics.endpoint"), the stored events are
// delivered with navigator.sendBeacon as JSON lines, {"event", "data", "id"} each, and
// taken out of the store once the browser has accepted the beacon. Delivery is due when
// the game asks to send now, when BATCH_SIZE events wait, at the start of a visit that
// found stored events, and when the page is hidden. While the browser says it is
// offline nothing is sent and the events wait; a refused beacon is tried again after
// RETRY_FRAMES frames. Every event carries an id, unique to this browser, so that a
// collector can drop the one copy that arrives twice if the page closes between an
// accepted beacon and the write that takes its events out of the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/backend/web/WebPrefs.h"
#include "platform/core/EngineModule.h"
#include "platform/services/AnalyticsService.h"

namespace qb {

class DebugLog;

// How stored events leave the page: navigator.sendBeacon in the browser, a recorder in tests.
class BeaconSender {
 public:
  virtual ~BeaconSender() = default;
  // False while the browser knows it has no network.
  virtual bool Online() = 0;
  // Hands `body` to the browser for delivery to `url`; false when it refused.
  virtual bool Send(const std::string& url, const std::string& body) = 0;
};

class WebAnalyticsOutbox final : public AnalyticsService, public EngineModule {
 public:
  static constexpr const char* STORAGE_KEY = "quorble.analytics";
  // {"quorble_outbox": 1, "install": ID, "next": N, "events": [{"event", "data", "id"}, ...]}
  static constexpr int FORMAT = 1;
  static constexpr std::size_t BATCH_SIZE = 20;
  static constexpr std::size_t MAX_EVENTS = 400;
  static constexpr std::size_t MAX_BYTES = 192 * 1024;
  // Browsers cap the beacon data in flight at 64 KB; one beacon stays well under it.
  static constexpr std::size_t BEACON_BYTES = 16 * 1024;
  static constexpr int RETRY_FRAMES = 600;

  // Reads what an earlier visit left in `storage`; a stored document that is not an
  // outbox of ours is reported and replaced. `install` names this browser in event ids
  // when the storage holds none yet (random unless a test sets it).
  WebAnalyticsOutbox(std::unique_ptr<KeyValueStorage> storage, std::unique_ptr<BeaconSender> beacon, DebugLog* log,
                     std::string install = "");
  ~WebAnalyticsOutbox() override;
  WebAnalyticsOutbox(const WebAnalyticsOutbox&) = delete;
  WebAnalyticsOutbox& operator=(const WebAnalyticsOutbox&) = delete;

  // Where events are delivered (AnalyticsService::IsEndpoint); "" turns delivery off.
  // Returns false, keeping delivery off, for anything else.
  bool SetEndpoint(const std::string& url);

  void ReportEvent(const std::string& eventName, const std::string& jsonData) override;
  void SendEventsBuffer() override;
  void EndFrame(Engine& engine) override;
  void OnQuit(Engine& engine) override;

  std::size_t StoredCount() const { return _events.size(); }

 private:
  struct Stored {
    std::string line;  // the whole record as sent, without its newline
  };
  void Load();
  bool Write();
  // Sends stored events from the oldest, one beacon at a time, at most `beacons` of them.
  void Deliver(int beacons);
  void Problem(const std::string& what);

  std::unique_ptr<KeyValueStorage> _storage;
  std::unique_ptr<BeaconSender> _beacon;
  DebugLog* _log;
  std::string _endpoint;
  std::string _install;
  std::uint64_t _next = 1;
  std::deque<Stored> _events;
  std::size_t _bytes = 0;
  bool _dirty = false;
  bool _due = false;
  int _waitFrames = 0;
  std::size_t _dropped = 0;
  std::string _lastWriteError;
};

}  // namespace qb
