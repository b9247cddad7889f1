// The store, rating and social pages, sharing, the prompt and the application's identity, with
// and without a bridge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/render/Texture.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/resources/StorageManager.h"
#include "framework/services/Converter.h"
#include "framework/services/Internal.h"
#include "framework/services/Internet.h"
#include "framework/services/Media.h"
#include "framework/services/Prompt.h"
#include "framework/services/Share.h"
#include "tests/framework/services/PhoneServicesFixture.h"

namespace phonetest {
namespace {

using Orvane::Events;
using Orvane::Media;
using Orvane::Share;
using Orvane::Managers::StorageManager;

// The key media.review remembers that the rating page has been opened. It goes from 0 to 1 on the
// first call, and each later call sees it and goes to the store instead.
TEST_F(PhoneServicesFixture, TheFirstReviewOpensTheRatingPageThenTheStore) {
  std::vector<std::string> journal;
  Track(Events::ReviewOpened, journal, "ReviewOpened");
  Media::openReview += [&](const std::string& id, const std::string& bundle) { journal.push_back("review " + id + " " + bundle); };
  Media::openStore += [&](const std::string& id, const std::string& bundle) { journal.push_back("store " + id + " " + bundle); };
  Media::OpenReview();
  EXPECT_EQ(StorageManager::GetInt("media.review", 0), 1);
  Media::OpenReview();
  Media::OpenReview();
  // Each call adds two entries, the bridge's first and the event's second, so the event is raised
  // after the page has been requested. It is the same event for both pages.
  EXPECT_EQ(journal, (std::vector<std::string>{"review idx.runner com.example.runner", "ReviewOpened",
                                               "store idx.runner com.example.runner", "ReviewOpened",
                                               "store idx.runner com.example.runner", "ReviewOpened"}));
}

TEST_F(PhoneServicesFixture, SocialPagesUseTheConfiguredAccountsAndAnnounceThemselves) {
  std::vector<std::string> journal;
  Track(Events::TwitterOpened, journal, "TwitterOpened");
  Track(Events::YoutubeOpened, journal, "YoutubeOpened");
  Track(Events::FacebookOpened, journal, "FacebookOpened");
  Media::OpenFacebook();  // no bridge: nothing opens, the event is still raised
  // These are installed only after the Facebook call above, so that one runs without a function
  // while the next two reach the bridge.
  Media::openTwitter += [&](const std::string& id, const std::string& name) { journal.push_back("twitter " + id + " " + name); };
  Media::openYoutube += [&](const std::string& id) { journal.push_back("youtube " + id); };
  Media::OpenTwitter();
  Media::OpenYoutube();
  // The identifiers come from the configuration, not from the caller. Facebook appears only as an
  // event, with no page entry before it.
  EXPECT_EQ(journal, (std::vector<std::string>{"FacebookOpened", "twitter 123456789 makerhandle", "TwitterOpened",
                                               "youtube channel/ABCDEFGHIJKLMNOPQRSTUVWX", "YoutubeOpened"}));
}

// Build and store link can come only from the device, so they are empty optionals here. The two
// identifiers are known without it.
TEST_F(PhoneServicesFixture, WithoutABridgeTheIdentityHasNoBuildOrStoreLink) {
  EXPECT_FALSE(Orvane::Internal::GetBuild().has_value());
  EXPECT_FALSE(Orvane::Internal::GetStoreLink().has_value());
  EXPECT_EQ(Orvane::Internal::GetApplicationID(), "idx.runner");
  EXPECT_EQ(Orvane::Internal::GetPackageName(), "com.example.runner");
  // These three calls have nothing to check; the test fails if one of them throws without a
  // bridge.
  Media::OpenStore();
  Media::OpenLink("https://example.org");
  Media::OpenMail();
}

// Shares made through a recording bridge.
class Sharing : public PhoneServicesFixture {
 protected:
  // Installs a store link and one recording function for each kind of share. Every entry starts
  // with its kind, so the tests can see which route a request took.
  Sharing() {
    Share::EnsureInitialized();
    Orvane::Internal::getStoreLink += [] { return std::string("https://store.example/app"); };
    Share::shareText += [this](const std::string& text) { shared.push_back("text:" + text); };
    Share::sharePicture += [this](const std::string& picture) {
      // The picture must already be on disk when the device is asked to share it.
      shared.push_back("picture:" + picture + (std::filesystem::exists(Share::PicturePath()) ? " (written)" : ""));
    };
    Share::sharePictureWithText += [this](const std::string& text, const std::string& picture) {
      shared.push_back("picture+text:" + text + "|" + picture);
    };
  }
  // Puts a small picture where the content store finds it as share. It is made with the same
  // converter that the sharing code is tested with, so no image file has to be kept for the test.
  void WriteShareTexture() const {
    engine::Texture2D texture(3, 2, {10, 20, 30, 255});
    // One pixel differs from the fill colour, which lets a test notice a picture written upside
    // down. Row 1 is the upper one, as y counts upwards.
    texture.SetPixel(0, 1, {200, 0, 0, 255});  // top left
    texture.SetName("share");
    const std::vector<std::uint8_t> png = Orvane::Converter::ConvertTexture2D2Bitmap(texture);
    std::filesystem::create_directories(root / "content");
    // The stream is a temporary, so it is closed at the end of the statement and the file is
    // complete before it is read.
    std::ofstream(root / "content" / "share.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  std::vector<std::string> shared;
  std::vector<Share::Result> results;
  // Gives a callback that appends each outcome to results. It holds a pointer to the fixture and
  // so must not be called after the test has ended.
  Share::ShareDelegate Record() {
    return [this](Share::Result r) { results.push_back(r); };
  }
};

TEST_F(Sharing, TextWithLinkJoinsThemWithALineBreak) {
  Share::ShareTextWithLink("Try it", Record());
  // A link alone uses the plain text route, without a line break in front.
  Share::ShareLink(Record());
  EXPECT_EQ(shared, (std::vector<std::string>{"text:Try it\nhttps://store.example/app", "text:https://store.example/app"}));
}

TEST_F(Sharing, OfflineRequestsFailAtOnceAndShareNothing) {
  // The check is replaced for the whole process and reset at the end of the test, or later tests
  // would find themselves offline too.
  Orvane::Internet::reachabilityCheck = [] { return Orvane::Internet::Reachability::NotReachable; };
  Share::ShareText("x", Record());
  // No share texture has been written here, and still the result is Failed rather than an
  // exception: the connection is checked before the picture is loaded or saved.
  Share::ShareTexture(Record());
  EXPECT_TRUE(shared.empty());
  EXPECT_EQ(results, (std::vector<Share::Result>{Share::Result::Failed, Share::Result::Failed}));
  EXPECT_FALSE(std::filesystem::exists(Share::PicturePath()));
  Orvane::Internet::reachabilityCheck = nullptr;
}

TEST_F(Sharing, TheTextureIsWrittenAsPngBeforeTheDeviceIsAsked) {
  WriteShareTexture();
  Share::ShareTexture(Record());
  EXPECT_EQ(shared, (std::vector<std::string>{"picture:share.picture.png (written)"}));
  const engine::Texture2D back = engine::Texture2D::LoadFromFile(Share::PicturePath());
  EXPECT_EQ(back.width(), 3);
  EXPECT_EQ(back.height(), 2);
  // The red pixel is still at (0, 1) and the opposite corner has the fill's blue value of 30, so
  // neither the rows nor the colour channels were swapped on the way.
  EXPECT_EQ(back.GetPixel(0, 1).r, 200);
  EXPECT_EQ(back.GetPixel(2, 0).b, 30);
  Share::ShareTextureWithTextAndLink("Look", Record());
  // The bridge receives only the file's name, without its folder. Text and link are joined as in a
  // share without a picture.
  EXPECT_EQ(shared.back(), "picture+text:Look\nhttps://store.example/app|share.picture.png");
}

TEST_F(Sharing, OutcomesGoToTheLatestRequestsCallback) {
  std::vector<std::string> first;
  Share::ShareText("a", [&](Share::Result) { first.push_back("first"); });
  Share::ShareText("b", Record());
  // The second request has replaced the first one's callback. Both events go to the newer one, so
  // it is also kept after an outcome has been delivered.
  Events::ShareSucceed.Call();
  Events::ShareCancelled.Call();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(results, (std::vector<Share::Result>{Share::Result::Succeed, Share::Result::Cancelled}));
}

TEST_F(PhoneServicesFixture, ConvertingAMissingTextureNamesWhatItCanProcess) {
  try {
    // No texture called share exists in this fixture, so the lookup finds nothing to convert. The
    // message contains its markup literally.
    Orvane::Converter::ConvertTexture2Bitmap("share");
    FAIL() << "expected a failure";
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.");
  }
}

TEST_F(PhoneServicesFixture, ThePromptWithoutABridgeGivesNoTask) {
  // A task that is not valid has no result to wait for, so callers must test this before using it.
  EXPECT_FALSE(Orvane::Prompt::Show("t", "m", "p").valid());
}

TEST_F(PhoneServicesFixture, ThePromptsTaskCompletesWithTheNativeAnswer) {
  Orvane::Prompt::EnsureInitialized();
  std::vector<std::string> asked;
  Orvane::Prompt::show += [&](const std::string& title, const std::string& message, const std::string& placeholder) {
    asked.push_back(title + "|" + message + "|" + placeholder);
    // The bridge's function only asks and then returns the task that OnResponse will complete;
    // Show passes that task on to the caller.
    return Orvane::Prompt::WaitForResponse();
  };
  Orvane::Prompt::OnResponse("old");  // an earlier answer is forgotten by Show
  const engine::Task<std::string> task = Orvane::Prompt::Show("Name", "Your name?", "player");
  // Were the earlier answer still held, the task would be complete already and return old.
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_FALSE(Orvane::Prompt::isResponded);
  // The native side answers through the "events" object's message.
  engine::GameObject& object = world.CreateObject("events");
  auto& receiver = object.AddComponent<Events>();
  // The message's name selects the handler and its text becomes the answer. The task completes
  // within this call, so it can be read on the next lines without running the world.
  ASSERT_TRUE(receiver.ReceiveNativeMessage("OnPromptResponse", "abc"));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), "abc");
  EXPECT_TRUE(Orvane::Prompt::isResponded);
  // The three texts arrive in the order title, message, placeholder, and the bridge was asked
  // exactly once.
  EXPECT_EQ(asked, (std::vector<std::string>{"Name|Your name?|player"}));
}

}  // namespace
}  // namespace phonetest
