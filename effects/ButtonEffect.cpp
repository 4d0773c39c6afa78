#include "effects/ButtonEffect.h"

#include "platform/core/Node.h"

namespace qb {

Vec3 ButtonEffect::GetNodeScale() const { return GetNode().LocalScale(); }

void ButtonEffect::Down() {
  _isDowned = true;
  downSize = Vec3{size.x * scaler, size.y * scaler, size.z * scaler};
  GetNode().SetLocalScale(downSize);
}

void ButtonEffect::Up() {
  GetNode().SetLocalScale(size);
  _isDowned = false;
}

// Entering only prepares the pressed scale; the shrink itself waits for the press.
void ButtonEffect::CalculateSize() {
  _isDowned = true;
  downSize = Vec3{size.x * scaler, size.y * scaler, size.z * scaler};
}

}  // namespace qb
