/*
 * Pushes made-up SDL events at an offscreen window and checks what the engine's Input reports:
 * touches, keys, typed text, screen size and the signal to stop. An event waits in SDL's queue
 * until PumpEvents turns it into input, and BeginFrame then makes it part of the current frame's
 * state. So a test pushes first, runs a frame, and reads only afterwards. SDL keeps one event
 * queue for the whole process, which is why the helpers that push are static and name no window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/backend/desktop/DesktopWindow.h"
#include "platform/core/Input.h"

using namespace qb;

namespace {

// Unequal sides, so a mix-up of x and y or of width and height shows in the numbers.
constexpr int W = 120, H = 200;

// SDL events pushed into a hidden window, read back as the engine's input.
struct WindowFixture : ::testing::Test {
  std::unique_ptr<DesktopWindow> window;
  Input input;
  void SetUp() override {
    WindowOptions o;
    o.width = W;
    o.height = H;
    o.offscreen = true;
    Result<std::unique_ptr<DesktopWindow>> opened = DesktopWindow::Open(o);
    // GTEST_SKIP returns from SetUp and googletest then leaves the test body out, so Frame can use
    // the window without checking it for null.
    if (!opened) GTEST_SKIP() << "no offscreen window here: " << opened.Error();
    window = std::move(*opened);
    window->PumpEvents(input);  // drain what SDL queued on opening
  }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union whose motion and button members lay out their fields differently, so
    // the coordinates must be written through the member that matches the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, where mouse
  // events carry whole window coordinates. The default touch id only has to differ from
  // SDL_MOUSE_TOUCHID, which marks a finger made from the mouse.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void Key(SDL_Keycode k, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }
  // A key that types: its key event, then the text the layout makes of it.
  static void Typed(SDL_Keycode k, const char* text, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
    // A text event has no field for modifiers or repeat; only the key event pushed before it tells
    // a shortcut or a held key from a fresh letter.
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, text, sizeof t.text.text);
    SDL_PushEvent(&t);
  }
  // Pumps before BeginFrame, so whatever was pushed since the last call is visible after this one.
  // The result is false when a quit event was among it.
  bool Frame() {
    bool running = window->PumpEvents(input);
    input.BeginFrame();
    return running;
  }
};

}  // namespace

TEST_F(WindowFixture, ScreenSizeFollowsTheDrawable) {
  Frame();
  EXPECT_EQ(input.ScreenWidth(), W);
  EXPECT_EQ(input.ScreenHeight(), H);
}

TEST_F(WindowFixture, MouseClickIsOneFingerWithYFlipped) {
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 50);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 30);
  // SDL counts y down from the top, Input up from the bottom: 50 becomes 200 - 50 = 150.
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, H - 50);
  Mouse(SDL_MOUSEMOTION, 40, 50);
  Frame();
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 10);
  Mouse(SDL_MOUSEBUTTONUP, 40, 50);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // A lifted touch is reported as Ended for one frame; the next frame drops it.
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(WindowFixture, TouchCountsOnceEvenWhenSdlAlsoSendsItAsAMouse) {
  Finger(SDL_FINGERDOWN, 1234, 0.25f, 0.25f);
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 50, SDL_TOUCH_MOUSEID);      // SDL's copy of the touch
  Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // SDL's copy of a click
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  // A quarter of 120 is 30 px across; a quarter down from the top is three quarters up, 150 of
  // 200.
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, W * 0.25f);
  EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, H * 0.75f);
  // A second finger takes the next free id; lifting the first frees 0 again.
  Finger(SDL_FINGERDOWN, 5678, 0.75f, 0.5f);
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  Finger(SDL_FINGERUP, 1234, 0.25f, 0.25f);
  Frame();
  // The frame before reported the lift; this one lets the ended touch go, so id 0 is free when the
  // next finger lands.
  Frame();
  Finger(SDL_FINGERDOWN, 4321, 0.1f, 0.1f);
  Frame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(WindowFixture, ATapWithinOneFrameIsNotLostToTheNextPress) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Mouse(SDL_MOUSEBUTTONUP, 10, 10);
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  Frame();
  // Two fingers: the quick click (still to end) and the new touch with its own id.
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_NE(input.GetTouch(0).fingerId, input.GetTouch(1).fingerId);
  // The click's release was queued together with its press, yet it shows only now, a frame later,
  // so the game sees both a beginning and an end.
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowFixture, KeysBecomeTheGamesKeys) {
  Key(SDLK_TAB);
  Typed(SDLK_q, "q");
  Typed(SDLK_q, "q", true);               // a held letter types once
  Typed(SDLK_c, "c", false, KMOD_LCTRL);  // a shortcut types nothing
  Typed(SDLK_SEMICOLON, "ñ");             // the layout's letter, whatever the key's code
  Key(SDLK_ESCAPE);
  Frame();
  EXPECT_FALSE(input.GetKeyDown(qb::Key::Tab)) << "in a player's window Tab skips nothing";
  EXPECT_TRUE(input.GetKeyDown(qb::Key::FocusNext)) << "it moves the focus";
  EXPECT_FALSE(input.GetKeyDown(qb::Key::FocusPrevious));
  EXPECT_TRUE(input.GetKeyDown(qb::Key::Escape));
  EXPECT_FALSE(input.GetKeyDown(qb::Key::Backspace));
  // Entries are strings and not chars because a letter such as ñ takes two bytes in UTF-8.
  EXPECT_EQ(input.TypedText(), (std::vector<std::string>{"q", "ñ"}));
  Key(SDLK_BACKSPACE);
  Key(SDLK_BACKSPACE, true);  // held backspace keeps erasing
  Key(SDLK_TAB, false, KMOD_LSHIFT);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(qb::Key::FocusPrevious));
  EXPECT_FALSE(input.GetKeyDown(qb::Key::FocusNext));
  EXPECT_TRUE(input.GetKeyDown(qb::Key::Backspace));
  EXPECT_TRUE(input.TypedText().empty());
}

// The level designer's skip on Tab, in a window opened with --dev.
TEST(DesignerWindow, TabReachesTheGame) {
  WindowOptions o;
  o.width = W;
  o.height = H;
  o.offscreen = true;
  // Has to be set before the window opens, so this test opens its own instead of using the
  // fixture's.
  o.designerKeys = true;
  Result<std::unique_ptr<DesktopWindow>> opened = DesktopWindow::Open(o);
  if (!opened) GTEST_SKIP() << "no offscreen window here: " << opened.Error();
  Input input;
  (*opened)->PumpEvents(input);
  WindowFixture::Key(SDLK_TAB);
  (*opened)->PumpEvents(input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(qb::Key::Tab));
  EXPECT_FALSE(input.GetKeyDown(qb::Key::FocusNext)) << "Tab is the skip, not the focus";
  WindowFixture::Key(SDLK_TAB, false, KMOD_RSHIFT);
  (*opened)->PumpEvents(input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(qb::Key::FocusPrevious)) << "Shift+Tab still walks the focus back";
}

TEST_F(WindowFixture, QuitAndTerminateEndTheLoop) {
  // Shows that the loop runs without a quit event, so the false results below come from the
  // events.
  EXPECT_TRUE(Frame());
  for (Uint32 type : {static_cast<Uint32>(SDL_QUIT), static_cast<Uint32>(SDL_APP_TERMINATING)}) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
    EXPECT_FALSE(Frame());
  }
}
