#include "ui/WindowsManager.h"

namespace qb {

void WindowsManager::OpenWindow(const std::string& name) { }
void WindowsManager::CloseWindow() { }

}  // namespace qb
