#pragma once
// Orvane::Build — the identity of the build, read from the text resource "Settings/build" that the
// build writes from git (id, number = commit count, version, commit, branch).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane {

class Build : public StaticInitialization<Build> {
 public:
  struct Info {
    std::int32_t id = 0;
    std::int32_t number = 0;
    std::string version;
    std::string commit;
    std::string branch;

    Info() = default;
    Info(std::int32_t id_, std::int32_t number_, std::string version_, std::string commit_, std::string branch_)
        : id(id_), number(number_), version(std::move(version_)), commit(std::move(commit_)), branch(std::move(branch_)) {}
    static void VisitFields(engine::FieldVisitor& v, Info& info);
  };

  static constexpr std::string_view dataFilePath = "Settings/build";
  static constexpr std::string_view dataFileExtension = "yaml";

  /// The loaded record, or none.
  static const std::optional<Info>& info();
  /// The record; Exceptions::Exception "Build info is only available when you build with Orvane
  /// Continues Integration." when there is none.
  static const Info& GetInfo();
  /// Reads "Settings/build" from the content store into info(). A build without the file (or with
  /// a broken one) starts without a record and logs why; fields left out keep their defaults.
  static void LoadData();

 private:
  friend StaticInitialization<Build>;
  static void Initialize();
};

}  // namespace Orvane
