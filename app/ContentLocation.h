#pragma once
// Where orvane-runner finds its content, found from where the binary is rather than from the
// working directory or a path fixed at build time.
//
// Searched in this order, the first that exists wins:
//   1. <binary dir>/content                       a bundle unpacked anywhere (binary and content side by side)
//   2. <binary dir>/../share/orvane-runner/content  an installed prefix (bin/ and share/ siblings)
//   3. the source tree's content/ of the build tree the binary sits in: a developer build, found
//      through <binary dir>/../CMakeCache.txt
// Each content folder has its generated content (the build record, synthesised sounds) beside it
// in "generated-content"; a developer build keeps it in <build>/generated-content.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct ContentLocation {
  std::filesystem::path content;    ///< the resource store's root
  std::filesystem::path generated;  ///< the build's generated content; empty when there is none
  std::string origin;               ///< how it was found, for messages: "next to the binary", ...
};

/// The content for the binary at `binary` (an absolute path), or none when no layout matches.
std::optional<ContentLocation> FindContent(const std::filesystem::path& binary);

/// Every place FindContent looks for `binary`, for the message when none exists.
std::string DescribeContentSearch(const std::filesystem::path& binary);

/// The running binary's own path (/proc/self/exe); empty when the system cannot tell.
std::filesystem::path RunningBinary();

}  // namespace app
