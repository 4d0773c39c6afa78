// The JSON form of the analytics records: one object per record, its public fields as
// keys in declared order (a derived record's keys after its base's).
#pragma once

#include <string>

namespace qb {

class LevelStartEvent;
class LevelFinishEvent;
class VideoAdEvent;

class RecordJson {
 public:
  static std::string ToJson(const LevelStartEvent& record);
  static std::string ToJson(const LevelFinishEvent& record);
  static std::string ToJson(const VideoAdEvent& record);
};

}  // namespace qb
