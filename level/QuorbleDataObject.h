// One level of the list: its answers, the base reward and the model to crumple. The
// answer is spelled in the language being played: "word" is the English one, "words"
// holds the others by language code, and the level loader keeps each as its alphabet's
// keys spell it (upper case, accents folded), so the authored letter case never matters.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/Letter.h"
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
  // The answers by language code, spelled by the loader (a language the level names no
  // answer for has the English one); a language missing here (a level made by hand in a
  // test or a tool) answers with resultWord in the English alphabet.
  std::map<std::string, Letters> answers;
  ObjectTemplate model;
  // False while the model is still on its way (a browser fetching it in the background)
  // or when its asset cannot be read. The content's levels read their model's asset the
  // first time this is asked or the model is built. Unset: always ready.
  std::function<bool()> modelReady;
  // Unset: no picture can be made of it.
  std::function<LevelLook()> look;

  // The English answer upper-cased, as UTF-8.
  std::string Word() const;
  Letters Answer(const std::string& language) const;
  const ObjectTemplate& Model() const { return model; }
  bool ModelReady() const { return !modelReady || modelReady(); }
  int VictoryMoney() const { return money; }
};

}  // namespace qb
