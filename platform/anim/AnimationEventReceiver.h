// Components on an animated node that want its clips' events derive from this; the
// Animator calls every such component of its node, in order, as playback passes each
// event. (Code that is not on the node can use Animator::onAnimationEvent instead.)
#pragma once

#include "platform/anim/AnimationClip.h"

namespace qb {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

}  // namespace qb
