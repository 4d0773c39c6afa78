// How a UI canvas fits a screen. A screen whose safe area is taller than it is wide (by
// `portraitMinAspect` or more) is portrait: the canvas is `portraitWidth` units across
// the safe width, as a phone held upright has always shown it, unless that would leave
// fewer than `portraitMinHeight` units of height. Any other screen (a phone on its
// side, a tablet or desktop window in landscape, a square window) is landscape: the
// canvas is `landscapeHeight` units across the safe height, unless that would leave
// fewer than `landscapeMinWidth` units of width. Either way the short side keeps about
// its reference count of units, so a control keeps about the size it has on screen on
// a phone held upright.
//
// Canvas units have their origin at the screen's bottom-left corner, y up; the safe
// rectangle is the part of the canvas outside the screen's safe-area insets.
#pragma once

#include "platform/core/Input.h"
#include "platform/ui/RectTransform.h"

namespace qb {

struct CanvasFitSettings {
  float portraitWidth = 1080.0f;
  float portraitMinHeight = 1600.0f;
  float landscapeHeight = 1080.0f;
  float landscapeMinWidth = 1900.0f;
  float portraitMinAspect = 1.25f;  // safe height / safe width
};

struct CanvasFit {
  float scale = 1.0f;  // screen pixels per canvas unit
  bool landscape = false;
  Rect canvas;  // the whole screen in canvas units
  Rect safe;    // the safe area in canvas units
};

CanvasFit FitCanvas(int screenWidth, int screenHeight, const SafeInsets& insets, const CanvasFitSettings& settings);

}  // namespace qb
