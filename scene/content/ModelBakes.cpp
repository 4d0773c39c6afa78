// Reads level models' bake assets on first use and keeps them.
#include "scene/content/ModelBakes.h"

#include "deformation/BakeAssetFile.h"
#include "scene/content/ContentText.h"

namespace qb {

namespace {
// Built by appending: g++ 12 warns falsely (-Wrestrict) on "\"" + a string at -O2.
std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  return quoted.append(json_fields::Escaped(name)).append("\"");
}
}  // namespace

ModelBakes::ModelBakes(std::string folder, std::set<std::string> present, std::set<std::string> late)
    : _folder(std::move(folder)), _present(std::move(present)), _late(std::move(late)) {}

bool ModelBakes::Knows(const std::string& name) const { return _present.count(name) || _late.count(name); }

bool ModelBakes::Present(const std::string& name) const { return _present.count(name) > 0; }

// Merging into one set puts present and late names in a single order: cup and pan present with mug
// late gives "cup, mug, pan".
std::string ModelBakes::KnownNames() const {
  std::set<std::string> all = _present;
  all.insert(_late.begin(), _late.end());
  std::string names;
  for (const std::string& name : all) names += (names.empty() ? "" : ", ") + json_fields::Escaped(name);
  return names;
}

Result<ModelBakes::Asset> ModelBakes::Read(const std::string& name) {
  if (auto done = _read.find(name); done != _read.end()) return done->second;
  // This failure is returned without being stored in _read or _failure. Were it stored, a late
  // model asked for too early would go on failing after Arrive.
  if (!Present(name)) return Fail(Quoted(name) + " has no bake asset in " + _folder + " yet");
  // Counted before the outcome is known, so a damaged file counts too.
  ++_filesRead;
  BakeAssetRead read = ReadBakeAssetFile(_folder + "/" + name + ".bake");
  Result<Asset> kept = read ? Result<Asset>(Asset(std::move(read).Value())) : Result<Asset>(Fail(read.Error()));
  // Must come before `kept` is moved into the map on the next line. Later failures leave the first
  // message in place.
  if (!kept && !_failure) _failure = kept.Error();
  return _read.emplace(name, std::move(kept)).first->second;
}

// Walks only the present names, so late models still to come are skipped. Assets already read come
// from the map, and a stored failure stops the walk again.
Result<void> ModelBakes::ReadEvery() {
  for (const std::string& name : _present)
    if (Result<Asset> read = Read(name); !read) return Fail(read.Error());
  return {};
}

// Moves the name from one set to the other without reading the file; the next Read does that.
// Knows stays true throughout, and a second call for the same name fails.
Result<void> ModelBakes::Arrive(const std::string& name) {
  if (!_late.count(name)) return Fail(Quoted(name) + " is not a model that comes later (bake/late.json)");
  _late.erase(name);
  _present.insert(name);
  return {};
}

}  // namespace qb
