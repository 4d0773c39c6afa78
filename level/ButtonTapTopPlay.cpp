/*
 * Passes the start button's click on to whoever has subscribed to OnTap.
 */
#include "level/ButtonTapTopPlay.h"

namespace qb {

void ButtonTapTopPlay::OnTapPressed() {
  if (!OnTap.Empty()) OnTap.Raise();
}

}  // namespace qb
