#include "level/QuorbleDataObject.h"

#include "common/Alphabet.h"

namespace qb {

std::string QuorbleDataObject::Word() const { return Utf8Of(Answer("en")); }

Letters QuorbleDataObject::Answer(const std::string& language) const {
  if (auto it = answers.find(language); it != answers.end()) return it->second;
  // English is the alphabet a record made without content has.
  Result<Letters> word = Alphabet().Spell(resultWord);
  return word ? *word : Letters{};
}

}  // namespace qb
