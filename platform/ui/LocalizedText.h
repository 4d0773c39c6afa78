// Keeps the Text on its node showing one key of the strings table in the language being
// played: set when it wakes and each time the language changes, and again when its node
// comes back, so a window that was closed during a change shows the new words too.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class Text;
class Strings;

class LocalizedText : public Component {
 public:
  std::string key;  // authored

  void Awake() override;
  void OnEnable() override { Apply(); }
  void OnDestroy() override;
  // Shows the key's text now.
  void Apply();

 private:
  EventHandle _listener = 0;
};

// Gives `label` the key: its text now and from now on.
LocalizedText& Localize(Text& label, Strings& strings, const std::string& key);

}  // namespace qb
