// The phone's device services on the desktop: pages opened only from https settings, sharing
// through the data directory, prompts answered by typing or from a script, the vibration rate
// limit and the build number.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridges/android/DesktopDevice.h"
#include "bridges/android/DesktopDialogs.h"
#include "bridges/android/DesktopLinks.h"
#include "bridges/android/DesktopShare.h"
#include "bridges/android/DesktopVibration.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "framework/kernel/KernelLoadEntryPoints.h"
#include "framework/resources/ContentStore.h"
#include "framework/services/Converter.h"
#include "framework/services/Internal.h"
#include "framework/services/Media.h"
#include "framework/services/Prompt.h"
#include "framework/services/Share.h"
#include "framework/services/Vibration.h"

namespace {

using Orvane::Bridges::DesktopLinks;

// Drives the service facades against their desktop implementations, with the outside world
// replaced by recorders. The constructor writes a small content folder, points the global engine
// paths at it, runs the load phases and installs the services, so a call on Media, Share or Prompt
// ends in desktop code. Opened addresses and clipboard text are appended to vectors instead of
// leaving the process. Work that finishes later, such as a prompt or a share result, moves on only
// when a test calls Run to advance the world by frames.
class DesktopServices : public ::testing::Test {
 protected:
  // The links cover an address with an id, one with a name, plain http and a script; Instagram is
  // left out to stand for a missing setting. The package name below holds a space so that escaping
  // shows in the results.
  explicit DesktopServices(std::string links = "  store: https://store.example/app?id={id}\n"
                                                "  review: https://store.example/app?id={id}&reviews=1\n"
                                                "  twitter: https://social.example/{name}\n"
                                                "  facebook: http://social.example/{id}\n"
                                                "  youtube: javascript:alert({id})\n") {
    std::filesystem::remove_all(root);
    Write("Settings/settings.yaml", "data:\n  index: idx.runner\n  package: com.example.run ner\nlinks:\n" + links);
    Write("Settings/build.yaml", "id: 7\nnumber: 321\nversion: 1.2.3\n");
    // The files are written and the paths set before the store is reset and the load phases run,
    // so what gets loaded afterwards comes from this folder.
    engine::Paths::SetContentDirectory(root / "content");
    engine::Paths::SetGeneratedContentDirectory({});
    engine::Paths::SetDataDirectory(root / "data");
    Orvane::ContentStore::Reset();
    engine::LoadPhases phases;
    Orvane::AddKernelLoadEntryPoints(phases, world);
    phases.RunAll();
    // The hook is static but captures this fixture, so each new fixture must replace it before
    // another address is opened. Returning true reports that the page opened.
    DesktopLinks::opener = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    Orvane::Bridges::DesktopShare::clipboard = [this](const std::string& text) {
      clipboard.push_back(text);
      return true;
    };
    Orvane::Bridges::DesktopDeviceOptions options;
    options.answers = answers;
    // A non-empty value only switches scripting on; the option is then replaced by the path of the
    // file written here. Its three lines include a Windows line ending and a blank line.
    if (!answers.empty()) {
      std::filesystem::create_directories(root);
      std::ofstream(root / "answers.txt") << "abc\r\n\nlast\n";
      options.answers = (root / "answers.txt").string();
    }
    Orvane::Bridges::InstallDesktopServices(options);
    Orvane::Share::EnsureInitialized();
    Orvane::Prompt::EnsureInitialized();
  }
  ~DesktopServices() override { std::filesystem::remove_all(root); }

  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = root / "content" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(1.0f / 60.0f);
  }

  // Static because a suite sets it before any fixture object exists, while the constructor reads
  // it.
  static inline std::string answers;
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvane-desktop-" + std::to_string(::getpid()));
  engine::World world;
  std::vector<std::string> opened;
  std::vector<std::string> clipboard;
};

// The space in the package name becomes %20, while the template's own "?", "=" and "&" stay as
// they are. The id is filled from the package setting, not from the index.
TEST_F(DesktopServices, TheFirstReviewOpensTheRatingPageThenEveryOneTheStore) {
  Orvane::Media::OpenReview();
  Orvane::Media::OpenReview();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app?id=com.example.run%20ner&reviews=1",
                                              "https://store.example/app?id=com.example.run%20ner"}));
  EXPECT_EQ(Orvane::Internal::GetStoreLink(), "https://store.example/app?id=com.example.run%20ner");
}

struct LinkCase {
  const char* name;
  // A plain function pointer, so the lambdas in the cases cannot capture anything.
  void (*open)();
  std::vector<std::string> expectOpened;
};

class Links : public DesktopServices, public ::testing::WithParamInterface<LinkCase> {};

// An empty expected list means the address was refused or not configured, and the opener was not
// called at all.
TEST_P(Links, OnlyHttpsAddressesFromTheSettingsOpen) {
  GetParam().open();
  EXPECT_EQ(opened, GetParam().expectOpened);
}

// In the first case the "&" of the name turns into %26, so a name cannot add a query parameter of
// its own to the address.
INSTANTIATE_TEST_SUITE_P(
    Cases, Links,
    ::testing::Values(
        LinkCase{"TwitterFromSettings", [] { Orvane::Media::OpenTwitter("1", "maker&co"); }, {"https://social.example/maker%26co"}},
        LinkCase{"PlainHttpRefused", [] { Orvane::Media::OpenFacebook("1"); }, {}},
        LinkCase{"ScriptRefused", [] { Orvane::Media::OpenYoutube("1"); }, {}},
        LinkCase{"NotConfigured", [] { Orvane::Media::OpenInstagram("1"); }, {}},
        LinkCase{"LinkMustBeHttps", [] { Orvane::Media::OpenLink("file:///etc/passwd"); }, {}},
        LinkCase{"HttpsLinkOpens", [] { Orvane::Media::OpenLink("https://example.org/x"); }, {"https://example.org/x"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopServices, SharingATextureWritesThePictureRevealsItAndReportsSuccess) {
  engine::Texture2D texture(4, 4, {0, 200, 0, 255});
  texture.SetName("share");
  const std::vector<std::uint8_t> png = Orvane::Converter::ConvertTexture2D2Bitmap(texture);
  // The picture is stored under the content folder by the name that is shared; the temporary
  // stream has closed it before sharing starts.
  std::ofstream(root / "content" / "share.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::vector<Orvane::Share::Result> results;
  Orvane::Share::ShareTextureWithText("Beat me", "share", [&](Orvane::Share::Result r) { results.push_back(r); });
  const std::filesystem::path picture = root / "data" / "share.picture.png";
  ASSERT_TRUE(std::filesystem::exists(picture));
  // Decoding the written file and reading back the green value of 200 shows that it holds the
  // picture, not merely that a file exists.
  EXPECT_EQ(engine::Texture2D::LoadFromFile(picture).GetPixel(1, 1).g, 200);
  // Revealing the picture uses the same opener as links do, here with a file address.
  EXPECT_EQ(opened, (std::vector<std::string>{"file://" + std::filesystem::absolute(picture).string()}));
  EXPECT_EQ(clipboard, (std::vector<std::string>{"Beat me"}));
  EXPECT_TRUE(results.empty()) << "the outcome arrives as a message, next frame";
  Run(1);
  EXPECT_EQ(results, (std::vector<Orvane::Share::Result>{Orvane::Share::Result::Succeed}));
}

TEST_F(DesktopServices, APromptIsAnsweredByTypingAndReturn) {
  // The third argument, "player", does not become part of the typed answer.
  const engine::Task<std::string> answer = Orvane::Prompt::Show("Name", "Your name?", "player");
  Run(1);
  EXPECT_FALSE(answer.IsCompleted());
  world.input().PushText("Ann");
  Run(1);
  world.input().PushText("a\b\bn\n");  // backspaces edit the line; return answers
  Run(2);
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), "Ann");  // "Anna", two backspaces, "n"
}

class ScriptedPrompts : public DesktopServices {
 protected:
  // The test framework calls this before constructing the suite's first fixture, in time for the
  // constructor to write the script.
  static void SetUpTestSuite() { answers = "yes"; }
};

// Four prompts meet three lines. "abc" loses its carriage return, the second answer is empty
// because the line is blank, and the fourth is empty because the script has run out.
TEST_F(ScriptedPrompts, EachPromptTakesTheScriptsNextLineThenEmpty) {
  std::vector<std::string> got;
  for (int i = 0; i < 4; ++i) {
    const engine::Task<std::string> answer = Orvane::Prompt::Show("Q", "?", "p");
    Run(1);
    ASSERT_TRUE(answer.IsCompleted());
    got.push_back(answer.Result());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"abc", "", "last", ""}));
}

// Times are passed in, so nothing has to sleep. The call at +10 is dropped and the one at +20 is
// felt: a gap of exactly 20 is enough, and it is measured from the last vibration felt, since the
// dropped one was only 10 earlier.
TEST_F(DesktopServices, VibrationsCloserThanTwentyMillisecondsAreDropped) {
  std::vector<Orvane::Vibration::Style> felt;
  Orvane::Bridges::DesktopVibration::device = [&](Orvane::Vibration::Style s) { felt.push_back(s); };
  EXPECT_TRUE(Orvane::Vibration::IsAvailable());
  const std::int64_t start = 1'000'000;
  Orvane::Bridges::DesktopVibration::Vibrate(Orvane::Vibration::Style::Heavy, start);
  Orvane::Bridges::DesktopVibration::Vibrate(Orvane::Vibration::Style::Light, start + 10);
  Orvane::Bridges::DesktopVibration::Vibrate(Orvane::Vibration::Style::Medium, start + 20);
  EXPECT_EQ(felt, (std::vector<Orvane::Vibration::Style>{Orvane::Vibration::Style::Heavy,
                                                         Orvane::Vibration::Style::Medium}));
}

// The record also holds id 7 and version 1.2.3; the number field is the one returned, as text.
TEST_F(DesktopServices, TheBuildNumberComesFromTheBuildRecord) { EXPECT_EQ(Orvane::Internal::GetBuild(), "321"); }

}  // namespace
