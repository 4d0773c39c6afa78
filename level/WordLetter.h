// One letter placed in the answer row: which key it came from, which slot it fills and
// whether the lamp froze it there (a frozen letter is never taken back).
#pragma once

namespace qb {

class ButtonLetter;

class WordLetter {
 public:
  WordLetter(bool isFrozen, qb::ButtonLetter* buttonLetter, int index)
      : _isFrozen(isFrozen), _buttonLetter(buttonLetter), _index(index) {}

  bool IsFrozen() const { return _isFrozen; }
  // Named as the design names the property; the type is spelled out because of it.
  qb::ButtonLetter* ButtonLetter() const { return _buttonLetter; }
  int Index() const { return _index; }
  void SetIndex(int i) { _index = i; }

 private:
  bool _isFrozen;
  qb::ButtonLetter* _buttonLetter;
  int _index;
};

}  // namespace qb
