// The look of one answer slot.
#pragma once

namespace qb {

enum class LetterState { empty = 0, normal = 1, correct = 2, wrong = 3, frozen = 4 };

}  // namespace qb
