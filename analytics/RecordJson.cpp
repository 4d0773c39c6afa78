/*
 * Turns an analytics record into the text of one JSON object, built key by key on a fresh object
 * so that the order of the assignments is the order in the output. Finish records reuse the start
 * helper and then append their own four keys.
 */
#include "analytics/RecordJson.h"

#include <nlohmann/json.hpp>

#include "analytics/LevelFinishEvent.h"
#include "analytics/LevelStartEvent.h"
#include "analytics/VideoAdEvent.h"

namespace qb {

namespace {
// ordered_json keeps the keys in the order they are set, which is the declared order.
void AddStartFields(nlohmann::ordered_json& j, const LevelStartEvent& r) {
  j["level_number"] = r.level_number;
  j["level_name"] = r.level_name;
  j["level_count"] = r.level_count;
  j["level_diff"] = r.level_diff;
  j["level_loop"] = r.level_loop;
  j["level_random"] = r.level_random;
  j["level_type"] = r.level_type;
  j["game_mode"] = r.game_mode;
}
}  // namespace

std::string RecordJson::ToJson(const LevelStartEvent& record) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  AddStartFields(j, record);
  // With no arguments dump() writes a single line without spaces, and it throws if a string field
  // is not valid UTF-8.
  return j.dump();
}

std::string RecordJson::ToJson(const LevelFinishEvent& record) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // The base fields must go in first: an ordered object keeps insertion order, so calling this
  // later would put them after "result".
  AddStartFields(j, record);
  j["result"] = record.result;
  j["time"] = record.time;
  j["progress"] = record.progress;
  j["adsContinue"] = record.adsContinue;
  return j.dump();
}

std::string RecordJson::ToJson(const VideoAdEvent& record) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["ad_type"] = record.ad_type;
  j["placement"] = record.placement;
  j["result"] = record.result;
  j["connection"] = record.connection;
  return j.dump();
}

}  // namespace qb
