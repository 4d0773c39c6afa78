// The hammer's look, built from a few cylinders so it needs no model file: a head whose
// flat face strikes, two rings round it, a handle and a grip. One node tree per skin,
// all sharing the same meshes and differing only in their materials.
//
// Model space: the striking face is centred on the origin and faces -y; the head runs up
// +y; the handle leaves the middle of the head along +z and ends at GripPoint().
#pragma once

#include <memory>

#include "hammer/HammerTuning.h"
#include "platform/math/Vec3.h"
#include "platform/mesh/Mesh.h"

namespace qb {

class Node;

class HammerModel {
 public:
  explicit HammerModel(const HammerShape& shape);

  // A capped cylinder along +y from y = 0 to y = length, centred on the y axis.
  static std::shared_ptr<Mesh> Cylinder(float radius, float length, int sides);

  // Adds the parts of one skin under `skin`, in model space.
  void Build(Node& skin, const HammerSkinLook& look) const;
  // Where the hand holds the hammer; the strike swings about it.
  Vec3 GripPoint() const;

 private:
  HammerShape _shape;
  std::shared_ptr<Mesh> _head, _ring, _handle, _grip;
};

}  // namespace qb
