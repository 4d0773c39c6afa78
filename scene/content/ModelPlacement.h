// Where a level model sits on the turning pivot. The aim ray always passes through the
// pivot's centre, so the point of the model placed there must be one that every line
// through it meets: a point inside the model's material on its own vertical axis, not
// the middle of its bounding box, which for a guitar, a chair or a pair of scissors can
// be empty air.
#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace qb {

class Mesh;
class Node;

// The model point, in the model's own units, to put on the pivot: the bounding box's
// centre when the surface closes round it for every aim the player can take; otherwise,
// on the vertical line through that centre, the middle of the run of material along the
// line nearest the centre (or the crossing nearest it where the surface is not closed
// there); the box's centre again when the line meets no triangle.
Vec3 PivotAnchor(const Mesh& mesh);

// How far from `centre` (world space) the level object reaches in any shape it can take:
// the farthest vertex of its crumpled mesh and of its intact one, both as placed now.
// Restoring moves each vertex from the one towards the other, so nothing passes it.
// 0 before the object has made its mesh.
float ReachRadius(const Node& object, const Vec3& centre);

// How a level turns its model before placing it, in degrees, so that the opening view
// shows the side that says what the object is (an oven's door, a mug's handle): roll
// about the view axis first, then pitch about the right axis, then yaw about the up
// axis. The zero pose keeps the model as it was imported.
struct ModelPose {
  float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
  Quat Rotation() const { return Quat::Euler(pitch, yaw, roll); }
};

// The anchor of the model once turned by `pose`, in the turned model's frame: the
// vertical axis it looks along is the world's, not the model's own.
Vec3 PivotAnchor(const Mesh& mesh, const Quat& pose);

}  // namespace qb
