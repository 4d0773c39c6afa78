// A piece of the platform that takes part in the frame loop without being a scene
// component: the UI event system (input step), the preferences store (end of frame),
// the simulated ad network (callbacks delivered on the main thread), and so on.
#pragma once

namespace qb {

class Engine;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Step 2 of a frame, after this frame's touches are known.
  virtual void ProcessInput(Engine&) {}
  // Step 4, beside the frame routines: deliver callbacks that became due.
  virtual void Tick(Engine&) {}
  // Step 7: the end of the frame.
  virtual void EndFrame(Engine&) {}
  // After the components' application-quit callbacks.
  virtual void OnQuit(Engine&) {}
};

}  // namespace qb
