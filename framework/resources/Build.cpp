/*
 * Parses the build's YAML resource into one process-wide optional record and hands it out by
 * reference. LoadData is its sole writer: it fills the record on success and empties it on a
 * resource error, so a missing file does not stop start-up, while GetInfo throws for callers that
 * cannot go on without one.
 */
#include "framework/resources/Build.h"

#include "engine/core/Log.h"
#include "engine/resources/Fields.h"
#include "engine/resources/RecordFields.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"
#include "framework/kernel/Exceptions.h"
#include "framework/resources/ContentStore.h"

namespace Orvane {
namespace {

std::optional<Build::Info>& Record() {
  static std::optional<Build::Info> record;
  return record;
}

}  // namespace

void Build::Info::VisitFields(engine::FieldVisitor& v, Info& info) {
  v.Field("id", info.id);
  v.Field("number", info.number);
  v.Field("version", info.version);
  v.Field("commit", info.commit);
  v.Field("branch", info.branch);
}

const std::optional<Build::Info>& Build::info() { return Record(); }

const Build::Info& Build::GetInfo() {
  if (!Record()) throw Exceptions::Exception("Build info is only available when you build with Orvane Continues Integration.");
  return *Record();
}

void Build::LoadData() {
  try {
    const ContentStore::Text text = ContentStore::LoadText(dataFilePath, engine::ResourceKind::Yaml());
    const engine::YamlDocument document = engine::YamlDocument::Parse(text.text, text.file);
    // Fields are read into a local first, so a failure halfway does not expose a partly filled
    // record.
    Info loaded;
    engine::LoadOptions options;
    options.unknownFields = engine::UnknownFields::Ignore;
    engine::LoadFields(document.root(), loaded, options, "Build.Info");
    Record() = std::move(loaded);
  } catch (const engine::ResourceError& e) {
    // A reload that fails also drops the record of an earlier load.
    Record().reset();
    engine::Log::Warning(std::string("Starting without a build record: ") + e.what());
  }
}

void Build::Initialize() { LoadData(); }

}  // namespace Orvane
