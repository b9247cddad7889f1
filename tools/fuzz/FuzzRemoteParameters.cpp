// Remote parameters (a JSON object from outside) applied onto a settings record: either the
// fields change, or a ResourceError says why not. Anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/ResourceError.h"
#include "framework/resources/Json.h"
#include "framework/resources/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Orvane::Settings::Settings record;
  try {
    Orvane::Json::Apply(text, record, "remote parameters");
    (void)Orvane::Json::Deserialize<Orvane::Settings::Settings>(Orvane::Json::Serialize(record));
  } catch (const engine::ResourceError&) {
  }
  return 0;
}
