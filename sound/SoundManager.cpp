#include "sound/SoundManager.h"

namespace qb {

SoundManager* SoundManager::Instance = nullptr;
void SoundManager::Init() { }
void SoundManager::Play(SoundType type, float delay) { }

}  // namespace qb
