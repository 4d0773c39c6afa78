// The browser's analytics outbox on a map standing in for localStorage and a recorder
// standing in for sendBeacon: what is stored when, what a later visit delivers, and
// that each event leaves exactly once whatever the network and the storage do.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/web/WebAnalyticsOutbox.h"
#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "tests/web/FakePageStorage.h"

namespace qb {
namespace {

// Built by appending: g++ 12 misreads a literal + string as an overlapping copy.
std::string EventName(std::size_t i) {
  std::string name = "e";
  return name.append(std::to_string(i));
}

constexpr const char* ENDPOINT = "https://collect.example.com/events";
constexpr const char* KEY = WebAnalyticsOutbox::STORAGE_KEY;

struct Network {
  bool online = true;
  bool refuse = false;
  int attempts = 0;
  std::vector<std::string> beacons;  // accepted bodies
};

class FakeBeacon : public BeaconSender {
 public:
  explicit FakeBeacon(std::shared_ptr<Network> net) : _net(std::move(net)) {}
  bool Online() override { return _net->online; }
  bool Send(const std::string& url, const std::string& body) override {
    EXPECT_EQ(url, ENDPOINT);
    ++_net->attempts;
    if (_net->refuse) return false;
    _net->beacons.push_back(body);
    return true;
  }

 private:
  std::shared_ptr<Network> _net;
};

struct Visit {
  std::shared_ptr<Page> page;
  std::shared_ptr<Network> net;
  DebugLog log;
  Engine engine;
  std::unique_ptr<WebAnalyticsOutbox> outbox;

  Visit(std::shared_ptr<Page> p, std::shared_ptr<Network> n, const std::string& endpoint = ENDPOINT)
      : page(std::move(p)), net(std::move(n)) {
    outbox = std::make_unique<WebAnalyticsOutbox>(std::make_unique<FakeStorage>(page), std::make_unique<FakeBeacon>(net), &log,
                                                  "test");
    EXPECT_TRUE(outbox->SetEndpoint(endpoint));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) outbox->EndFrame(engine);
  }
  int LogLines(const std::string& fragment) const {
    int n = 0;
    for (const std::string& line : log.Lines()) n += line.find(fragment) != std::string::npos;
    return n;
  }
};

// The records stored under the outbox's key, each parsed.
std::vector<nlohmann::json> Stored(const Page& page) {
  auto it = page.items.find(KEY);
  if (it == page.items.end()) return {};
  nlohmann::json doc = nlohmann::json::parse(it->second);
  EXPECT_EQ(doc["quorble_outbox"], 1);
  return doc["events"].get<std::vector<nlohmann::json>>();
}

// Every record delivered, in order of delivery.
std::vector<nlohmann::json> Delivered(const Network& net) {
  std::vector<nlohmann::json> out;
  for (const std::string& body : net.beacons) {
    EXPECT_FALSE(body.empty());
    EXPECT_EQ(body.back(), '\n') << "whole lines only";
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line);) out.push_back(nlohmann::json::parse(line));
  }
  return out;
}

std::string Level(int n) {
  return "{\"level_number\":" + std::to_string(n) + ",\"level_name\":\"" + std::to_string(n) + "_level\"}";
}

TEST(WebAnalyticsOutbox, EachEventIsStoredAtOnceAndALaterVisitDeliversItExactlyOnce) {
  auto page = std::make_shared<Page>();
  auto net = std::make_shared<Network>();
  {
    Visit first(page, net, "");  // no endpoint: the events only wait
    first.outbox->ReportEvent("level_start", Level(0));
    ASSERT_EQ(Stored(*page).size(), 1u) << "stored before the frame ends: a tab may close at any moment";
    first.outbox->ReportEvent("video_ads_available", "not json");
    first.outbox->ReportEvent("level_finish", Level(0));
    first.outbox->SendEventsBuffer();
    first.Frames(3);
    EXPECT_EQ(net->attempts, 0);
  }
  std::vector<nlohmann::json> stored = Stored(*page);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]["data"]["level_name"], "0_level") << "a JSON payload is kept as JSON";
  EXPECT_EQ(stored[1]["data"], "not json") << "anything else as a string";

  Visit second(page, net);
  second.Frames(1);
  std::vector<nlohmann::json> got = Delivered(*net);
  ASSERT_EQ(got, stored) << "the stored records are what is sent, oldest first";
  std::set<std::string> ids;
  for (const auto& e : got) ids.insert(e["id"].get<std::string>());
  EXPECT_EQ(ids.size(), 3u) << "each event carries its own id";
  EXPECT_TRUE(Stored(*page).empty()) << "delivered events leave the store";
  second.Frames(5);
  EXPECT_EQ(net->attempts, 1);

  second.outbox->ReportEvent("level_start", Level(1));
  second.Frames(3);
  EXPECT_EQ(net->attempts, 1) << "a single event waits until the game asks to send";
  second.outbox->SendEventsBuffer();
  second.Frames(3);
  got = Delivered(*net);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[3]["data"]["level_number"], 1);
  EXPECT_FALSE(ids.count(got[3]["id"].get<std::string>())) << "ids go on across visits";
}

TEST(WebAnalyticsOutbox, WhileOfflineEventsWaitAndGoOnceTheBrowserIsOnlineAgain) {
  auto page = std::make_shared<Page>();
  auto net = std::make_shared<Network>();
  net->online = false;
  Visit v(page, net);
  v.outbox->ReportEvent("level_start", Level(0));
  v.outbox->SendEventsBuffer();
  v.outbox->OnQuit(v.engine);
  v.Frames(WebAnalyticsOutbox::RETRY_FRAMES * 2);
  EXPECT_EQ(net->attempts, 0) << "nothing is handed to a browser that knows it is offline";
  EXPECT_EQ(Stored(*page).size(), 1u);
  net->online = true;
  v.Frames(3);
  EXPECT_EQ(Delivered(*net).size(), 1u);
  EXPECT_TRUE(Stored(*page).empty());
}

TEST(WebAnalyticsOutbox, ARefusedBeaconKeepsTheEventsAndIsTriedAgainAfterAWhile) {
  auto page = std::make_shared<Page>();
  auto net = std::make_shared<Network>();
  net->refuse = true;
  Visit v(page, net);
  for (int i = 0; i < 3; ++i) v.outbox->ReportEvent("level_start", Level(i));
  v.outbox->SendEventsBuffer();
  v.Frames(WebAnalyticsOutbox::RETRY_FRAMES);
  EXPECT_EQ(net->attempts, 1) << "not tried again every frame";
  EXPECT_EQ(Stored(*page).size(), 3u);
  EXPECT_EQ(v.LogLines("refused"), 1);
  net->refuse = false;
  v.Frames(2);
  EXPECT_EQ(net->attempts, 2);
  EXPECT_EQ(Delivered(*net).size(), 3u);
  EXPECT_TRUE(Stored(*page).empty());
}

TEST(WebAnalyticsOutbox, ThePageHideSendsWhatIsStored) {
  auto page = std::make_shared<Page>();
  auto net = std::make_shared<Network>();
  Visit v(page, net);
  v.outbox->ReportEvent("video_ads_started", "{\"result\":\"start\"}");
  v.outbox->OnQuit(v.engine);
  EXPECT_EQ(Delivered(*net).size(), 1u);
  EXPECT_TRUE(Stored(*page).empty());
}

TEST(WebAnalyticsOutbox, ADeliveryIsSplitIntoBeaconsOfWholeLinesUnderTheLimit) {
  auto page = std::make_shared<Page>();
  auto net = std::make_shared<Network>();
  Visit v(page, net);
  std::string payload = "{\"pad\":\"";
  payload.append(1500, 'x').append("\"}");
  const int count = 40;
  for (int i = 0; i < count; ++i) v.outbox->ReportEvent(EventName(i), payload);
  v.outbox->SendEventsBuffer();
  v.Frames(20);
  ASSERT_GT(net->beacons.size(), 1u);
  for (const std::string& body : net->beacons) EXPECT_LE(body.size(), WebAnalyticsOutbox::BEACON_BYTES);
  std::vector<nlohmann::json> got = Delivered(*net);
  ASSERT_EQ(got.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) EXPECT_EQ(got[i]["event"], EventName(i));
}

TEST(WebAnalyticsOutbox, AFullOutboxDropsTheOldestWholeRecords) {
  struct Case {
    const char* name;
    std::size_t payloadBytes;
    std::size_t reports;
  };
  for (const Case& c : {Case{"by count", 10, WebAnalyticsOutbox::MAX_EVENTS + 25}, Case{"by size", 3000, 200}}) {
    SCOPED_TRACE(c.name);
    auto page = std::make_shared<Page>();
    auto net = std::make_shared<Network>();
    Visit v(page, net, "");
    std::string payload = "\"";
    payload.append(c.payloadBytes, 'y').append("\"");
    for (std::size_t i = 0; i < c.reports; ++i) v.outbox->ReportEvent(EventName(i), payload);
    std::vector<nlohmann::json> stored = Stored(*page);
    ASSERT_FALSE(stored.empty());
    EXPECT_LE(stored.size(), WebAnalyticsOutbox::MAX_EVENTS);
    EXPECT_LE(page->items[KEY].size(), WebAnalyticsOutbox::MAX_BYTES + 128);
    EXPECT_EQ(stored.back()["event"], "e" + std::to_string(c.reports - 1)) << "the newest is kept";
    EXPECT_EQ(stored.front()["event"], "e" + std::to_string(c.reports - stored.size())) << "the oldest go, in order";
    EXPECT_EQ(v.LogLines("oldest events are dropped"), 1);
  }
}

TEST(WebAnalyticsOutbox, AnEventLargerThanOneDeliveryIsDroppedWithALine) {
  auto page = std::make_shared<Page>();
  auto net = std::make_shared<Network>();
  Visit v(page, net);
  v.outbox->ReportEvent("huge", "\"" + std::string(WebAnalyticsOutbox::BEACON_BYTES, 'z') + "\"");
  v.outbox->ReportEvent("level_start", Level(0));
  v.outbox->SendEventsBuffer();
  v.Frames(2);
  std::vector<nlohmann::json> got = Delivered(*net);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["event"], "level_start");
  EXPECT_EQ(v.LogLines("larger than one delivery"), 1);
}

TEST(WebAnalyticsOutbox, ARefusedWriteKeepsTheEventsInMemoryAndIsReportedOnce) {
  auto page = std::make_shared<Page>();
  auto net = std::make_shared<Network>();
  page->refuseWritesTo = KEY;
  Visit v(page, net, "");
  v.outbox->ReportEvent("level_start", Level(0));
  v.outbox->ReportEvent("level_finish", Level(0));
  v.Frames(5);
  EXPECT_EQ(v.outbox->StoredCount(), 2u);
  EXPECT_EQ(v.LogLines("QuotaExceededError"), 1) << "one line per reason, not one per frame";
  page->refuseWritesTo.clear();
  v.Frames(1);
  EXPECT_EQ(Stored(*page).size(), 2u) << "written as soon as the storage takes it";
  EXPECT_EQ(v.LogLines("written again"), 1);
}

TEST(WebAnalyticsOutbox, AStoredDocumentThatIsNoOutboxIsReportedAndReplaced) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"{not json", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"quorble_outbox":2,"install":"a","next":1,"events":[]})", "format marker"},
      {R"({"quorble_outbox":1,"install":"a","next":1,"events":{}})", "\"events\" list"},
      {R"({"quorble_outbox":1,"install":"A B","next":1,"events":[]})", "\"install\""},
      {R"({"quorble_outbox":1,"install":"a","next":1,"events":[{"event":"x","data":1}]})", "without its name, id or data"},
  };
  for (const auto& [document, why] : cases) {
    SCOPED_TRACE(document);
    auto page = std::make_shared<Page>();
    auto net = std::make_shared<Network>();
    page->items[KEY] = document;
    Visit v(page, net);
    EXPECT_EQ(v.outbox->StoredCount(), 0u);
    EXPECT_EQ(v.LogLines(why), 1);
    EXPECT_EQ(v.LogLines(KEY), 1) << "the line names the storage key";
    v.Frames(1);
    EXPECT_TRUE(Stored(*page).empty()) << "an empty outbox of ours takes its place";
    EXPECT_EQ(net->attempts, 0);
  }
}

TEST(WebAnalyticsOutbox, OnlyWebAddressesWithoutCredentialsAreEndpoints) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://collect.example.com/events", true},
      {"http://127.0.0.1:8125/e?key=1", true},
      {"HTTPS://Example.com", true},
      {"https://example.com/a@b", true},  // an @ in the path is no user name
      {"ftp://example.com/", false},
      {"javascript:alert(1)", false},
      {"/events", false},
      {"https://", false},
      {"https://user:secret@example.com/", false},
      {"https://example.com/ events", false},
      {"https://example.com/\n", false},
      {"https://example.com/" + std::string(AnalyticsService::MAX_ENDPOINT_LENGTH, 'a'), false},
  };
  auto page = std::make_shared<Page>();
  auto net = std::make_shared<Network>();
  WebAnalyticsOutbox outbox(std::make_unique<FakeStorage>(page), std::make_unique<FakeBeacon>(net), nullptr, "test");
  for (const auto& [url, ok] : cases) {
    EXPECT_EQ(AnalyticsService::IsEndpoint(url), ok) << url;
    EXPECT_EQ(outbox.SetEndpoint(url), ok) << url;
  }
  EXPECT_TRUE(outbox.SetEndpoint("")) << "no endpoint turns delivery off";
}

}  // namespace
}  // namespace qb
