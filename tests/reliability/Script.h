// A driver script built step by step. Each `dump` it asks for is given a label, so a
// failing check can say which moment of the session it was looking at.
#pragma once

#include <string>
#include <vector>

namespace qb::test {

class Script {
 public:
  // One or more command lines, without the trailing newline.
  Script& operator<<(const std::string& lines) {
    _text += lines + "\n";
    return *this;
  }
  // Asks for a dump; returns its index among the run's dump lines.
  std::size_t Dump(const std::string& label) {
    _text += "dump\n";
    _labels.push_back(label);
    return _labels.size() - 1;
  }
  const std::string& Text() const { return _text; }
  const std::vector<std::string>& Labels() const { return _labels; }
  std::string Label(std::size_t i) const { return i < _labels.size() ? _labels[i] : "dump " + std::to_string(i); }

 private:
  std::string _text;
  std::vector<std::string> _labels;
};

}  // namespace qb::test
