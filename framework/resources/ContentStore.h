#pragma once
// Orvane::ContentStore — the application's resource store: the content folder
// (engine::Paths::ContentDirectory) and, searched after it, the content the build generated
// (engine::Paths::GeneratedContentDirectory: the build record, synthesised sounds). Made on first
// use from the paths the app set.

#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/ResourceStore.h"

namespace Orvane {

class ContentStore {
 public:
  /// The content folder's store.
  static const engine::ResourceStore& Get();
  /// The generated content's store, or null when the build generated none.
  static const engine::ResourceStore* Generated();

  struct Text {
    std::string file;  ///< the store-relative file name, for messages
    std::string text;
  };
  /// The text resource at `path` from the first root that has it; ResourceError naming the path
  /// (and the roots searched) when none does.
  static Text LoadText(std::string_view path, const engine::ResourceKind& kind = engine::ResourceKind::Text());

  /// Forgets the stores so that the next use opens them again (tests change the paths).
  static void Reset();
};

}  // namespace Orvane
