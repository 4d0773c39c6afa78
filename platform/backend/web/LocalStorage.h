// The page's window.localStorage as the preferences store's storage. Every call may be
// refused by the browser (storage switched off, private mode, quota): that comes back
// as an error message, never as an exception into the game.
#pragma once

#include "platform/backend/web/WebPrefs.h"

namespace qb {

class LocalStorage final : public KeyValueStorage {
 public:
  Result<std::optional<std::string>> Read(const std::string& key) override;
  Result<void> Write(const std::string& key, const std::string& value) override;
};

}  // namespace qb
