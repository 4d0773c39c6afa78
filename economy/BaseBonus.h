// One hint bonus: its kind, price, the used-in-this-level mark, and the owned count, which
// lives only in the preferences store so it survives restarts. Every change of the mark
// or the count is announced, so the bonus button redraws itself.
#pragma once

#include <string>

#include "common/BonusType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace qb {

class BaseBonus : public Component {
 public:
  std::string BonusName;  // authored: prefix of the count key
  Event<BaseBonus*> OnBonusStateChanged;

  // Authored.
  BonusType _bonusType = BonusType::Bomb;
  int _bonusPrice = 0;

  BonusType GetBonusType() const { return _bonusType; }
  int BonusPrice() const { return _bonusPrice; }

  // Reading creates the key with 0 on a fresh install.
  int Count() const;
  void SetCount(int value);
  std::string CountKey() const { return BonusName + "_spell"; }

  bool IsUsed() const { return _isUsed; }
  // Announces even when the value does not change, so views always redraw.
  void SetIsUsed(bool value);

  // The hint itself.
  virtual void Activate() = 0;
  // False while the hint could do nothing (an answer is being judged): a tap then does
  // nothing at all, neither spending nor buying the bonus.
  virtual bool CanActivate() const { return true; }

 private:
  bool _isUsed = false;
};

}  // namespace qb
