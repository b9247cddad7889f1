// The windowed host on SDL's off-screen video driver: frames drawn into a real GL context,
// platform events turned into pointer events and notifications.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Writes down what the world hears.
class Recorder final : public Component {
 public:
  // Gathers the events of a whole run, frame after frame, so that a test can check them once Run
  // has returned.
  std::vector<PointerEvent> pointer;
  std::vector<std::string> notes;

 protected:
  void Update() override {
    for (const PointerEvent& e : world().input().events()) pointer.push_back(e);
    // Back is polled here, while focus, pause and quit arrive as callbacks. Writing them all to
    // one list keeps their relative order for the test to check.
    if (world().input().backPressed()) notes.push_back("back");
  }
  void OnApplicationFocus(bool focus) override { notes.push_back(focus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { notes.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { notes.push_back("quit"); }
};

// Holds a scene with a red cube on a black background and a recorder that listens to the world.
// The host is not part of the fixture, as each test makes its own with different options, and
// making it may fail on a machine without a suitable GL context.
class SdlHostTest : public ::testing::Test {
 protected:
  // The environment comes first because SDL picks its video driver when a host starts it. The last
  // argument 1 replaces a driver that is already set, while 0 leaves an existing cache setting as
  // it is.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);  // no writes into the user's cache
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder = std::filesystem::temp_directory_path() / ("orvane-sdl-" + std::to_string(::getpid()));
    Paths::SetDataDirectory(folder / "data");
    shaders = std::make_unique<ShaderLibrary>(std::string(ORVANE_SOURCE_DIR) + "/content/Shaders");
    red = std::make_unique<Material>(shaders->Get("Unlit"));
    red->SetColor(Color::Red());
    GameObject& c = world.CreateObject("camera");
    // Three units back from the cube at the origin, the camera sees it in the middle of the
    // picture with background showing at the corners. The pixel checks rely on both.
    c.transform().SetPosition({0, 0, -3});
    Camera& camera = c.AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Color::Black());
    GameObject& o = world.CreateObject("cube");
    o.AddComponent<MeshFilter>().SetSharedMesh(&cube);
    o.AddComponent<MeshRenderer>().SetSharedMaterial(red.get());
    recorder = &world.CreateObject("recorder").AddComponent<Recorder>();
  }
  // Does nothing harmful when a test was skipped before the folder existed, since remove_all
  // accepts a missing path.
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Returns null and keeps the reason when the host cannot be made. The skip itself has to happen
  // in the test body, because GTEST_SKIP returns from the function it stands in. The size is
  // forced to 64 by 64, on which the expected pixels and positions depend.
  std::unique_ptr<SdlHost> MakeHost(SdlHost::Options options) {
    options.width = options.height = 64;
    try {
      return std::make_unique<SdlHost>(std::move(options));
    } catch (const std::runtime_error& e) {
      skipReason = e.what();
      return nullptr;
    }
  }

  std::filesystem::path folder;
  std::string skipReason;
  World world;
  std::unique_ptr<ShaderLibrary> shaders;
  std::unique_ptr<Material> red;
  Mesh cube = Primitives::Cube();
  Recorder* recorder = nullptr;
};

TEST_F(SdlHostTest, DrawsFramesAndWritesTheLastOne) {
  SdlHost::Options options;
  options.frames = 3;
  options.screenshotAtEnd = folder / "end.png";
  options.safeArea = {10, 0, 5, 0};
  auto host = MakeHost(options);
  if (host == nullptr) GTEST_SKIP() << "No window with an OpenGL 3.3 context can be made here: " << skipReason;
  EXPECT_EQ(host->Run(world), 3);
  EXPECT_EQ(world.input().screenWidth(), 64);
  // The insets take 10 at the top and 5 at the bottom. With y counted from the bottom, the area
  // starts at 5 and is 64 - 10 - 5 = 49 high.
  EXPECT_EQ(world.input().safeArea(), Rect(0, 5, 64, 49));
  const Texture2D shot = Texture2D::LoadFromFile(options.screenshotAtEnd);
  EXPECT_EQ(shot.GetPixel(32, 32), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot.GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  // Reaching the frame limit also has to tell components that the application quits, as closing
  // the window does.
  EXPECT_EQ(recorder->notes.back(), "quit");
}

TEST_F(SdlHostTest, PlatformEventsBecomePointerEventsAndNotifications) {
  SdlHost::Options options;
  options.frames = 10;
  auto host = MakeHost(options);
  if (host == nullptr) GTEST_SKIP() << "No window with an OpenGL 3.3 context can be made here: " << skipReason;
  // Takes the event by value, so callers can reuse theirs. SDL_PushEvent returns 1 on success, 0
  // when a filter drops the event and a negative number on error. A failed ASSERT leaves this
  // lambda only, not the test.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  host->afterFrame = [&](World& w) {
    // Events pushed after one frame are heard in the next, so the frame numbers below are one less
    // than those in which the world reacts.
    const long long frame = w.clock().frameCount;
    if (frame == 1) {
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 10;
      e.button.y = 4;
      push(e);
      for (int x : {12, 14, 16}) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = x;
        m.motion.y = 4;
        push(m);
      }
      SDL_Event up = e;
      up.type = SDL_MOUSEBUTTONUP;
      up.button.x = 16;
      push(up);
      SDL_Event touch{};  // mouse events that SDL made from touches are not counted twice
      touch.type = SDL_MOUSEBUTTONDOWN;
      touch.button.which = SDL_TOUCH_MOUSEID;
      touch.button.button = SDL_BUTTON_LEFT;
      push(touch);
    } else if (frame == 2) {
      // The order matters: these four should turn into blur, pause, resume and focus, one note
      // each.
      for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                          SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
      }
      // F12 asks for a screenshot. It must leave no note behind, just a single PNG in the data
      // directory.
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = SDLK_F12;
      push(key);
    } else if (frame == 4) {
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = SDLK_ESCAPE;
      push(key);
    } else if (frame == 5) {
      // Ends the run after frame 5, well short of the limit of 10, so the return value shows that
      // closing the window was what stopped it.
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      push(quit);
    }
  };
  EXPECT_EQ(host->Run(world), 5);  // Esc reaches frame 5 as Back; closing the window ends the run

  // Down, one merged move and Up. A fourth entry would mean that the button press marked as coming
  // from touch had slipped through.
  ASSERT_EQ(recorder->pointer.size(), 3u);
  EXPECT_EQ(recorder->pointer[0].kind, PointerEvent::Kind::Down);
  // SDL counts y from the top of the 64 pixel window, so 4 becomes 64 - 4 = 60.
  EXPECT_EQ(recorder->pointer[0].position, Vector2(10, 60));  // origin at the bottom left
  EXPECT_EQ(recorder->pointer[1].kind, PointerEvent::Kind::Move);
  EXPECT_EQ(recorder->pointer[1].position, Vector2(16, 60));  // three motions, one move
  EXPECT_EQ(recorder->pointer[2].kind, PointerEvent::Kind::Up);
  EXPECT_EQ(recorder->notes, (std::vector<std::string>{"blur", "pause", "resume", "focus", "back", "quit"}));
  const auto shots = folder / "data" / "screenshots";
  // Asserted because the directory iterator below throws when the folder does not exist.
  ASSERT_TRUE(std::filesystem::is_directory(shots));
  int pngs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shots)) {
    pngs += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(Texture2D::LoadFromFile(entry.path()).GetPixel(32, 32), (Color32{255, 0, 0, 255}));
  }
  EXPECT_EQ(pngs, 1);
}

// With a plain file where the folder should be, the F12 screenshot after frame 1 must fail. The
// run still has to complete its four frames, and the file has to be left in place.
TEST_F(SdlHostTest, AScreenshotThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
  // The screenshots folder's place is taken by a file.
  std::filesystem::create_directories(folder / "data");
  { std::ofstream(folder / "data" / "screenshots") << "not a folder"; }
  SdlHost::Options options;
  options.frames = 4;
  auto host = MakeHost(options);
  if (host == nullptr) GTEST_SKIP() << "No window with an OpenGL 3.3 context can be made here: " << skipReason;
  host->afterFrame = [](World& w) {
    if (w.clock().frameCount != 1) return;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  };
  EXPECT_EQ(host->Run(world), 4);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / "screenshots"));
}

}  // namespace
}  // namespace engine
