// The "files" section of content/tuning.json.
#include <nlohmann/json.hpp>

#include "scene/content/JsonFields.h"
#include "scene/content/TuningSections.h"

namespace qb {

namespace {
using namespace json_fields;
// Below a few lines a file would start afresh every level; past 1 GiB it is no bound.
constexpr int MIN_BYTES = 4096;
constexpr int MAX_BYTES = 1 << 30;
}  // namespace

Result<void> ParseFilesTuning(const nlohmann::json& root, const std::string& path, GameContent& out) {
  const std::string at = path + ": files";
  auto found = root.find("files");
  if (found == root.end()) return {};
  if (!found->is_object()) return Fail(at + ": expected an object");
  if (auto p = UnknownKey(*found, {"debugLogMaxBytes", "analyticsMaxBytes"}, at); !p) return p;
  FilesTuning t = out.files;
  if (auto p = ReadInt(*found, "debugLogMaxBytes", at, t.debugLogMaxBytes, MIN_BYTES, MAX_BYTES); !p) return p;
  if (auto p = ReadInt(*found, "analyticsMaxBytes", at, t.analyticsMaxBytes, MIN_BYTES, MAX_BYTES); !p) return p;
  out.files = t;
  return {};
}

}  // namespace qb
