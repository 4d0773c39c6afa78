// The page's share: the phone's share sheet (navigator.share) where the browser has
// one, else the clipboard (navigator.clipboard.writeText), else a console line. Both
// need the tap that asked, which the page's frame after it still counts as.
#pragma once

#include "platform/services/ShareSheet.h"

namespace qb {

class WebShare : public ShareSheet {
 public:
  void Share(const std::string& text) override;
};

}  // namespace qb
