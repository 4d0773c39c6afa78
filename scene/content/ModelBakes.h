// The bake assets of the level models, read when a level first needs its model rather
// than all at the start: the start lists the bake folder, and only the first level's
// asset is read before the first frame. Each asset is read and checked once, kept, and
// shared read-only by every level and every copy of its model. A browser build's late
// models are named up front and are not in the folder until the page says so.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "deformation/DeformBakeSO.h"
#include "platform/core/Result.h"

namespace qb {

class ModelBakes {
 public:
  using Asset = std::shared_ptr<const DeformBakeSO>;

  // `folder` holds "<name>.bake" for every name of `present`; the `late` names come later.
  ModelBakes(std::string folder, std::set<std::string> present, std::set<std::string> late);

  // A model a level may name: in the folder now or coming later.
  bool Knows(const std::string& name) const;
  // Its file is in the folder (a late model once it has arrived).
  bool Present(const std::string& name) const;
  // Every known name in name order, for messages.
  std::string KnownNames() const;

  // The asset, read and checked the first time it is asked for; a failure is kept and
  // given again without another read. The first failure also becomes Failure(): a model
  // that a level needs cannot be read, and the game stops on it. Asking for a model
  // that is not present is a failure of the asker, not of the file.
  Result<Asset> Read(const std::string& name);
  // Reads every present asset not read yet, stopping at the first that fails: for the
  // level tools and the content tests, which want every file checked up front.
  Result<void> ReadEvery();
  // A late model's file is in the folder now; fails when `name` is not a late model
  // still to come.
  Result<void> Arrive(const std::string& name);

  // How many asset files have been read so far (each at most once).
  int FilesRead() const { return _filesRead; }
  // The message of the first asset that could not be read, once one could not.
  const std::optional<std::string>& Failure() const { return _failure; }

 private:
  std::string _folder;
  std::set<std::string> _present, _late;
  std::map<std::string, Result<Asset>> _read;
  int _filesRead = 0;
  std::optional<std::string> _failure;
};

}  // namespace qb
