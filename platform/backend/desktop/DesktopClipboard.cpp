/*
 * Replaces the clipboard's text through SDL; a failure reaches only the log, not Share's caller.
 */
#include "platform/backend/desktop/DesktopClipboard.h"

#include <SDL.h>

#include "platform/core/DebugLog.h"

namespace qb {

void DesktopClipboard::Share(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) _log.Write(std::string("[Share] The clipboard refused: ") + SDL_GetError());
}

}  // namespace qb
