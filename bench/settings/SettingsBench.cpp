// Reading every settings file of the content: the settings record through our reader and field
// loaders, side by side with a bare yaml-cpp parse of the same text (the floor: parsing only, no
// typed fields, no guards); and applying remote parameters.

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/YamlDocument.h"
#include "framework/resources/Json.h"
#include "framework/resources/Settings.h"
#include "framework/resources/Yaml.h"

namespace {

// Takes only the .yaml files directly inside the folder, not those in subfolders, and in whatever
// order the file system lists them. A missing folder makes directory_iterator throw.
std::vector<std::string> SettingsTexts() {
  std::vector<std::string> texts;
  const std::filesystem::path folder = std::filesystem::path(ORVANE_SOURCE_DIR) / "content" / "Settings";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".yaml") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    texts.push_back(text.str());
  }
  return texts;
}

// The first call reads the files; later calls return the same vector, so both parsers get
// identical texts in the same order.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = SettingsTexts();
  return texts;
}

void BM_ParseOurs(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : Texts()) {
      engine::YamlDocument document = engine::YamlDocument::Parse(text, "settings");
      benchmark::DoNotOptimize(document.nodeCount());
    }
  }
  // One item is one file, so the reported rate is files per second: 1000 iterations over 5 files
  // count as 5000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Texts().size()));
}

void BM_ParseYamlCpp(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : Texts()) {
      YAML::Node node = YAML::Load(text);
      benchmark::DoNotOptimize(node.size());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Texts().size()));
}

void BM_SettingsRecord(benchmark::State& state) {
  std::string settings;
  // The settings file is found by a key it contains, not by its name. If several texts contain the
  // key the last one wins, and if none does the string stays empty.
  for (const std::string& text : Texts())
    if (text.find("isEnableByDefault") != std::string::npos) settings = text;
  for (auto _ : state) {
    auto record = Orvane::Yaml::Deserialize<Orvane::Settings::Settings>(settings);
    benchmark::DoNotOptimize(record.vibration.isEnableByDefault);
  }
}

// The record is created once outside the loop, so from the second iteration on the parameters are
// applied to a record that already went through the same call.
void BM_RemoteParameters(benchmark::State& state) {
  Orvane::Settings::Settings record;
  const std::string json = R"({"data": {"index": "com.orvane.runner"}, "vibration": {"isEnableByDefault": true}, "x": 1})";
  for (auto _ : state) {
    Orvane::Json::Apply(json, record);
    benchmark::DoNotOptimize(record.data.index.size());
  }
}

// Registers each benchmark under its function's name, which is the string RatioReporter compares.
BENCHMARK(BM_ParseOurs);
BENCHMARK(BM_ParseYamlCpp);
BENCHMARK(BM_SettingsRecord);
BENCHMARK(BM_RemoteParameters);

// Prints the ratio of our reader to bare yaml-cpp as the last line.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // If a name is reported more than once, the later time replaces the earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.benchmark_name() == "BM_ParseOurs") ours = run.GetAdjustedRealTime();
      if (run.benchmark_name() == "BM_ParseYamlCpp") floor = run.GetAdjustedRealTime();
    }
  }
  // Runs after the last report, when both times are known. Both benchmarks use the same default
  // unit, so it cancels out: 30 against 20 prints 1.50.
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (ours > 0 && floor > 0) std::printf("settings files: our guarded reader / bare yaml-cpp parse = %.2f\n", ours / floor);
  }

 private:
  // Zero means not measured. If a filter skips either benchmark, no ratio is printed.
  double ours = 0;
  double floor = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
