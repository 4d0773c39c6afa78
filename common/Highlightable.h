// A letter key as the first-level guide sees it: something it can light up and put out.
#pragma once

namespace qb {

class Highlightable {
 public:
  virtual void SetHighlight(bool IsHighlight) = 0;

 protected:
  ~Highlightable() = default;
};

}  // namespace qb
