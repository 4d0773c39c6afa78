/*
 * Falls back to the component's own node for both the aim's start and its direction when hitPoint
 * is null.
 */
#include "hammer/HammerItem.h"

#include "platform/core/Node.h"

namespace qb {

Vec3 HammerItem::HitPoint() const { return hitPoint ? hitPoint->Position() : GetNode().Position(); }

Vec3 HammerItem::HitDirection() const { return -(hitPoint ? hitPoint->Right() : GetNode().Right()); }

}  // namespace qb
