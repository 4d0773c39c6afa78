// The windowed game loop on the desktop: one SDL window, frames on real time (each
// frame's step clamped so a stall never turns into a jump), drawn every frame and
// shown at the display's refresh rate, with sound from the game's mixer when a device
// opens. Closing the window runs the quit notification once, then the loop ends.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Runtime.h"
#ifdef QB_HAVE_DESKTOP
#include "platform/backend/desktop/DesktopAudio.h"
#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/backend/desktop/GlRenderer.h"
#endif

namespace qb {

#ifdef QB_HAVE_DESKTOP

namespace {
constexpr double MAX_FRAME_SECONDS = 0.1;
constexpr int FALLBACK_FPS = 60;
}  // namespace

int RunWindowed(Runtime& runtime) {
  Engine& engine = runtime.GetEngine();
  WindowOptions windowOptions;
  windowOptions.designerKeys = runtime.Options().dev;
  Result<std::unique_ptr<DesktopWindow>> opened = DesktopWindow::Open(windowOptions);
  if (!opened) {
    std::cerr << "quorble: cannot open the game window: " << opened.Error() << "\n";
    return 1;
  }
  std::unique_ptr<DesktopWindow> window = std::move(*opened);
  Result<std::unique_ptr<GlRenderer>> made = GlRenderer::Create(&DesktopWindow::GetProcAddress, runtime.Options().contentDir);
  if (!made) {
    std::cerr << "quorble: cannot start the renderer: " << made.Error() << "\n";
    return 1;
  }
  std::unique_ptr<GlRenderer> renderer = std::move(*made);
  if (DesktopWindow::DrawnOffscreen())
    std::cerr << "quorble: no display found, so the window is drawn offscreen where no one sees it; "
                 "use --headless --script to play without one\n";
  window->SyncScreenSize(engine.GetInput());
  engine.SetRenderer(renderer.get());
  engine.SetRenderEveryFrame(true);

  DesktopAudio audio;
  if (Result<void> opened = audio.Open(runtime.Mixer())) {
    runtime.UseAudioDevice();
  } else {
    engine.Log().Write("audio: playing silently (" + opened.Error() + ")");
  }

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  int status = 0;
  while (window->PumpEvents(engine.GetInput())) {
    Clock::time_point frameStart = Clock::now();
    double dt = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    engine.RunFrame(std::clamp(dt, 0.0, MAX_FRAME_SECONDS));
    // A level whose bake asset cannot be read is not built: the game ends on its message.
    if (std::optional<std::string> failed = runtime.ContentFailure()) {
      std::cerr << *failed << "\n";
      status = Runtime::EXIT_BAD_CONTENT;
      break;
    }
    window->Swap();
    // Without vsync (or while it does not block, as when minimised) keep to the frame
    // rate the game asked for instead of spinning.
    int fps = engine.GetTime().targetFrameRate > 0 ? engine.GetTime().targetFrameRate : FALLBACK_FPS;
    auto budget = std::chrono::duration<double>(1.0 / fps);
    auto spent = Clock::now() - frameStart;
    if (!window->VsyncOn() || spent < budget / 4)
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(budget));
  }

  runtime.Quit();
  audio.Close();
  engine.SetRenderer(nullptr);
  renderer.reset();  // its GL objects go before the context does
  window.reset();
  return status;
}

#else

int RunWindowed(Runtime&) {
  std::cerr << "quorble: this build has no window (it was built without SDL2); use --headless --script\n";
  return 1;
}

#endif

}  // namespace qb
