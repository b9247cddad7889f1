/*
 * Checks how ResourceStore turns a path without extension into one file under its content folder,
 * and which requests it refuses. A typical test fills a TempContent folder, opens a store on it
 * and then loads, finds or lists; ErrorOf turns the expected exception into its message. Files are
 * written before the store is opened, so nothing here shows whether later changes are noticed. The
 * resource kind decides which extensions count, so the same stem can be ambiguous for one kind and
 * unique for another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"
#include "tests/engine/resources/TempContent.h"

using engine::ResourceError;
using engine::ResourceKind;
using engine::ResourceStore;
using restest::TempContent;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The message of the ResourceError that `f` throws ("" if it throws none).
template <class F>
std::string ErrorOf(F&& f) {
  // A ResourceError alone is caught; another exception type passes through and fails the calling
  // test.
  try {
    f();
  } catch (const ResourceError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(ResourceStore, LoadsTextByPathWithoutExtension) {
  const char* extensions[] = {".yaml", ".yml", ".json", ".txt", ".glsl"};
  for (const char* e : extensions) {
    // A new folder each turn, since two of these files side by side would make the stem ambiguous.
    // The text is the extension itself, which shows which file was read.
    TempContent single;
    single.Write(std::string("Settings/settings") + e, e);
    const ResourceStore store(single.content());
    EXPECT_EQ(store.LoadText("Settings/settings"), e);
    EXPECT_EQ(store.Find("Settings/settings").file, std::string("Settings/settings") + e);
  }
}

TEST(ResourceStore, DottedStemsKeepTheirDots) {
  TempContent content;
  content.Write("Settings/settings.character.yaml", "speed: 1");
  const ResourceStore store(content.content());
  // The last suffix alone is the extension; "settings.character" is the whole stem.
  EXPECT_EQ(store.LoadText("Settings/settings.character"), "speed: 1");
}

TEST(ResourceStore, ExplainsWhatIsMissingOrOfTheWrongKind) {
  TempContent content;
  content.Write("Sprites/hero.png", "binary");
  content.Write("Settings/settings.yaml", "a: 1");
  const ResourceStore store(content.content());

  struct Case {
    const char* path;
    const char* message;
  };
  const Case cases[] = {
      // nothing with that stem
      {"Settings/nope", "No text resource at \"Settings/nope\" (looked for .yaml, .yml, .json, .txt, .glsl under the "
                        "content folder)"},
      // a file of another kind
      {"Sprites/hero", "Resource \"Sprites/hero\" is not a text resource: found \"Sprites/hero.png\" (a text resource "
                       "ends in .yaml, .yml, .json, .txt, .glsl)"},
      // a folder
      {"Settings", "Resource \"Settings\" is a folder, not a text resource"},
      // the extension given
      {"Settings/settings.yaml", "No text resource at \"Settings/settings.yaml\": give the path without its extension"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { store.LoadText(c.path); }), c.message) << c.path;
  EXPECT_FALSE(store.Contains("Settings/nope"));
  EXPECT_TRUE(store.Contains("Settings/settings"));
  EXPECT_TRUE(store.Contains("Sprites/hero", ResourceKind::WithExtension("png")));
}

TEST(ResourceStore, TwoFilesWithTheSameStemAreAnErrorNamingBoth) {
  TempContent content;
  content.Write("Prefabs/hero.yaml", "a: 1");
  content.Write("Prefabs/hero.json", "{}");
  const ResourceStore store(content.content());
  const char* expected =
      "Resource \"Prefabs/hero\" is ambiguous: both \"Prefabs/hero.yaml\" and \"Prefabs/hero.json\" exist; keep one";
  EXPECT_EQ(ErrorOf([&] { store.LoadText("Prefabs/hero"); }), expected);
  EXPECT_THAT(ErrorOf([&] { store.List("Prefabs", ResourceKind::Text()); }), HasSubstr("is ambiguous"));
  // Only the extensions of the kind count: as YAML it is one file.
  EXPECT_EQ(store.LoadText("Prefabs/hero", ResourceKind::Yaml()), "a: 1");
}

TEST(ResourceStore, RefusesPathsThatCouldLeaveTheContentFolder) {
  TempContent content;
  content.Write("a/b.yaml", "x");
  // This lies directly above the content folder, so "../secret" names a file that really exists
  // and the refusal cannot be mistaken for a missing file.
  TempContent::WriteAt(content.outside() / "secret.yaml", "secret");
  const ResourceStore store(content.content());
  const char* paths[] = {
      "../secret",     // up and out
      "a/../a/b",      // '..' anywhere, even if it would stay inside
      "/etc/passwd",   // absolute
      "a//b",          // empty name
      "./a/b",         // '.' is no name
      "a\\b",          // backslash
      "",              // nothing
  };
  for (const char* p : paths) {
    const std::string message = ErrorOf([&] { store.LoadText(p); });
    // There is no path to quote for the empty one, so it has a message of its own. For the rest
    // just the start is compared; the reason after the colon is left open here.
    if (*p == '\0') {
      EXPECT_EQ(message, "Empty resource path");
    } else {
      EXPECT_THAT(message, StartsWith("Resource path \"" + std::string(p) + "\" is not allowed: ")) << p;
    }
  }
  EXPECT_THAT(ErrorOf([&] { store.List("../", ResourceKind::Text()); }), HasSubstr("is not allowed"));
}

TEST(ResourceStore, RefusesSymlinksThatLeadOutside) {
  TempContent content;
  TempContent::WriteAt(content.outside() / "secret.yaml", "secret");
  content.Write("inside.yaml", "inside");
  std::filesystem::create_directories(content.content() / "Links");
  std::filesystem::create_symlink(content.outside() / "secret.yaml", content.content() / "Links/out.yaml");
  std::filesystem::create_symlink(content.content() / "inside.yaml", content.content() / "Links/in.yaml");
  // A linked folder needs its own case: the last part of "Up/secret" is an ordinary file, and the
  // step outside happens in the middle of the path.
  std::filesystem::create_directory_symlink(content.outside(), content.content() / "Up");
  const ResourceStore store(content.content());

  EXPECT_THAT(ErrorOf([&] { store.LoadText("Links/out"); }), HasSubstr("Links/out.yaml: leads outside the content folder"));
  EXPECT_EQ(store.LoadText("Links/in"), "inside");
  EXPECT_THAT(ErrorOf([&] { store.LoadText("Up/secret"); }), HasSubstr("leads outside the content folder"));
  // One outward link fails the whole listing, even though in.yaml beside it loads without error.
  EXPECT_THAT(ErrorOf([&] { store.List("Links", ResourceKind::Text()); }), HasSubstr("leads outside"));
  EXPECT_THAT(ErrorOf([&] { store.List("Up", ResourceKind::Text()); }), HasSubstr("leads outside"));
}

TEST(ResourceStore, CapsTextResourcesAtOneMebibyte) {
  TempContent content;
  content.Write("Big/limit.txt", std::string(ResourceStore::kMaxTextBytes, 'x'));
  content.Write("Big/over.txt", std::string(ResourceStore::kMaxTextBytes + 1, 'x'));
  const ResourceStore store(content.content());
  // The limit is inclusive: 1048576 bytes load and one more does not.
  EXPECT_EQ(store.LoadText("Big/limit").size(), ResourceStore::kMaxTextBytes);
  EXPECT_EQ(ErrorOf([&] { store.LoadText("Big/over"); }),
            "Big/over.txt: is 1048577 bytes; text resources are limited to 1048576 bytes (1 MiB)");
  // LoadAll gives no partial result: limit.txt is within the limit, yet over.txt fails the call.
  EXPECT_THAT(ErrorOf([&] { store.LoadAll("Big", ResourceKind::Text()); }), HasSubstr("Big/over.txt: is 1048577 bytes"));
}

TEST(ResourceStore, ListsEveryFileOfAKindSortedByPathInByteOrder) {
  TempContent content;
  for (const char* f : {"Prefabs/b.yaml", "Prefabs/a/z.yaml", "Prefabs/A.yaml", "Prefabs/a.yml", "Prefabs/a-b.yaml",
                        "Prefabs/sub/deeper/c.yml", "Prefabs/x.png", "Prefabs/notes.txt", "Other/o.yaml"}) {
    content.Write(f, f);
  }
  const ResourceStore store(content.content());

  std::vector<std::string> paths;
  for (const auto& e : store.List("Prefabs", ResourceKind::Yaml())) paths.push_back(e.path);
  // The sort is by path without extension. 'A' (65) comes before 'a' (97), "a" before the longer
  // paths it begins, and '-' (45) before '/' (47), which puts a-b ahead of a/z.
  EXPECT_EQ(paths, (std::vector<std::string>{"Prefabs/A", "Prefabs/a", "Prefabs/a-b", "Prefabs/a/z", "Prefabs/b",
                                             "Prefabs/sub/deeper/c"}));

  const auto all = store.LoadAll("Prefabs/", ResourceKind::Yaml());
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[1].file, "Prefabs/a.yml");
  EXPECT_EQ(all[1].text, "Prefabs/a.yml");

  const auto pictures = store.LoadAll("Prefabs", ".png");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].path, "Prefabs/x");
  // The six under Prefabs and Other/o.yaml make seven.
  EXPECT_EQ(store.List("", ResourceKind::Yaml()).size(), 7u);  // the whole store
}

TEST(ResourceStore, MissingFolderIsEmptyAndAFileIsNoFolder) {
  TempContent content;
  content.Write("Prefabs/a.yaml", "a");
  const ResourceStore store(content.content());
  // A folder that is absent lists as empty, so optional folders need no check beforehand; a path
  // to a file is an error instead.
  EXPECT_TRUE(store.List("Misc", ResourceKind::Yaml()).empty());
  EXPECT_EQ(ErrorOf([&] { store.List("Prefabs/a.yaml", ResourceKind::Yaml()); }),
            "Resource folder \"Prefabs/a.yaml\" is a file, not a folder");
}

TEST(ResourceStore, RootMustBeAFolder) {
  TempContent content;
  // The constructor checks the folder, so a wrong root shows before the first load.
  EXPECT_THAT(ErrorOf([&] { ResourceStore store(content.content() / "nope"); }),
              HasSubstr("does not exist or is not a folder"));
}
