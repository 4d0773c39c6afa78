#include "platform/ui/CanvasFit.h"

#include <algorithm>

namespace qb {

CanvasFit FitCanvas(int screenWidth, int screenHeight, const SafeInsets& insets, const CanvasFitSettings& s) {
  CanvasFit fit;
  const float w = static_cast<float>(std::max(screenWidth, 1)), h = static_cast<float>(std::max(screenHeight, 1));
  // Input hands out only insets that leave some screen; this keeps the maths whole for
  // any caller.
  SafeInsets i = insets;
  if (i.left + i.right >= w || i.bottom + i.top >= h) i = {};
  const float safeW = w - i.left - i.right, safeH = h - i.bottom - i.top;

  fit.landscape = safeH < safeW * s.portraitMinAspect;
  if (fit.landscape)
    fit.scale = std::min(safeH / s.landscapeHeight, safeW / s.landscapeMinWidth);
  else
    fit.scale = std::min(safeW / s.portraitWidth, safeH / s.portraitMinHeight);
  const float k = fit.scale;
  fit.canvas = {0.0f, 0.0f, w / k, h / k};
  fit.safe = {i.left / k, i.bottom / k, safeW / k, safeH / k};
  return fit;
}

}  // namespace qb
