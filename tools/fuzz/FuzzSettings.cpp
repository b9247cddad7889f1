// The settings record read from arbitrary bytes with the settings rules: it either loads, or
// fails with a ResourceError. Anything else (a crash, a hang, another exception) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/ResourceError.h"
#include "framework/resources/Settings.h"
#include "framework/resources/Yaml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto settings = Orvane::Yaml::Deserialize<Orvane::Settings::Settings>(text, "Settings/settings.yaml");
    // A loaded record serialises and reads back.
    (void)Orvane::Yaml::Deserialize<Orvane::Settings::Settings>(Orvane::Yaml::Serialize(settings));
  } catch (const engine::ResourceError&) {
  }
  return 0;
}
