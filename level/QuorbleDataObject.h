// One level of the list: the answer word, the base reward and the model to crumple.
// Every use of the answer goes through Word(), the upper-cased form, so the authored
// letter case never matters.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/ObjectTemplate.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec4.h"

namespace qb {

class Mesh;

// How a level's restored object looks, for a picture of it: the model's mesh, its colour
// (where the mesh has no paint of its own) and the pose it opens in. No mesh while the
// model is not in.
struct LevelLook {
  std::shared_ptr<const Mesh> mesh;
  Color color;
  Quat pose;
};

class QuorbleDataObject {
 public:
  int money = 50;
  std::string resultWord;
  ObjectTemplate model;
  // False while the model is still on its way (a browser fetching it in the background)
  // or when its asset cannot be read. The content's levels read their model's asset the
  // first time this is asked or the model is built. Unset: always ready.
  std::function<bool()> modelReady;
  // Unset: no picture can be made of it.
  std::function<LevelLook()> look;

  std::string Word() const;
  const ObjectTemplate& Model() const { return model; }
  bool ModelReady() const { return !modelReady || modelReady(); }
  int VictoryMoney() const { return money; }
};

}  // namespace qb
