/*
 * Fills a label from the strings table through a subscription that lives from Awake to OnDestroy.
 */
#include "platform/ui/LocalizedText.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Strings.h"
#include "platform/ui/Graphic.h"

namespace qb {

void LocalizedText::Awake() {
  _listener = GetStrings().OnLanguageChanged.Subscribe([this] { Apply(); });
  Apply();
}

// The subscribed lambda captures this component, so it must not outlive it; a zero handle means
// there is nothing to unsubscribe.
void LocalizedText::OnDestroy() {
  if (_listener) GetStrings().OnLanguageChanged.Unsubscribe(_listener);
  _listener = 0;
}

void LocalizedText::Apply() {
  // A component added outside a build wakes before its key is given.
  if (key.empty()) return;
  if (Text* label = GetComponent<Text>()) label->text = GetStrings().Get(key);
}

LocalizedText& Localize(Text& label, Strings& strings, const std::string& key) {
  label.text = strings.Get(key);
  auto& localized = label.GetNode().AddComponent<LocalizedText>();
  localized.key = key;
  // If AddComponent woke the component, its key was still empty and Apply did nothing, so it is
  // repeated here.
  localized.Apply();
  return localized;
}

}  // namespace qb
