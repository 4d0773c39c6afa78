/*
 * Finds windows by name in the authored list and tracks the open one in `current`, which is
 * updated before the open or close event is raised.
 */
#include "ui/WindowsManager.h"

namespace qb {

const WindowObject* WindowsManager::GetWindowObject(const std::vector<WindowObject>& array, const std::string& name) {
  for (const WindowObject& w : array)
    if (w.Name() == name) return &w;
  return nullptr;
}

void WindowsManager::OpenWindow(const std::string& name, const WindowArgs& objargs) {
  const WindowObject* found = GetWindowObject(windows, name);
  if (!found) return;
  // The target is skipped by address, so another entry with the same name is still closed.
  for (const WindowObject& w : windows)
    if (&w != found) w.Close();
  current = found->Window();
  found->Open(objargs);
  OnWindowOpen.Raise();
}

void WindowsManager::CloseWindow() {
  // A destroyed window is just forgotten, without raising OnWindowClose.
  if (!current || current->IsDestroyed()) {
    current = nullptr;
    return;
  }
  current->CloseWindow();
  current = nullptr;
  OnWindowClose.Raise();
}

void WindowsManager::CloseWindow(const std::string&) {}

void WindowsManager::CloseAllWindow() {
  for (const WindowObject& w : windows) w.Close();
}

std::optional<std::string> WindowsManager::CurrentWindowName() const {
  if (!current) return std::nullopt;
  // A current window absent from the list yields no name.
  for (const WindowObject& w : windows)
    if (w.Window() == current) return w.Name();
  return std::nullopt;
}

}  // namespace qb
