// Handing a line of text to whatever the platform shares with: the phone's share sheet
// or the clipboard in a browser, the system clipboard in the window.
#pragma once

#include <string>

namespace qb {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const std::string& text) = 0;
};

}  // namespace qb
