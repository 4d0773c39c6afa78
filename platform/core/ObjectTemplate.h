// A recipe that builds a fresh node tree under the given root: every instantiation
// runs it again, so no two trees share state. Its own header so that a component
// holding a template (an effect, a model, a store item view) needs none of the engine.
#pragma once

#include <functional>
#include <string>

namespace qb {

class Node;

struct ObjectTemplate {
  std::string name;
  std::function<void(Node& root)> build;
  bool Valid() const { return static_cast<bool>(build); }
};

}  // namespace qb
