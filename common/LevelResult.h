// What the end window and the analytics read of a finished level: the gifts added and
// how much of the object was restored (the coins won travel with the end window's
// opening). The level's result keeper is the one implementation, handed in by the
// scene builder.
#pragma once

namespace qb {

class LevelResult {
 public:
  virtual int BombsAdded() const = 0;
  virtual int LampsAdded() const = 0;
  virtual float RestoreProgress() const = 0;

 protected:
  ~LevelResult() = default;
};

}  // namespace qb
