// The main theme's low-pass, listened to: the whole game plays through OpenAL Soft's wave writer,
// which records the mix in real time, and the recording of the theme in the menu is compared
// with the recording of the same opening bars during play. The menu's filter must take most of
// the energy above 2 kHz away while leaving the low notes as loud as in play (a filter, not a
// quieter theme).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bridges/publisher/PlaceholderAdverts.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavReader.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/Music.h"
#include "framework/services/Sound.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "game/presentation/managers/MusicManager.h"
#include "game/settings/Music.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/character/RunnerGame.h"

namespace runnertest {
namespace {

using Orvane::Application::Managers::MusicManager;
using SteadyClock = std::chrono::steady_clock;
using Kind = engine::PointerEvent::Kind;

constexpr double kListenSeconds = 1.0;
constexpr double kSplitHz = 2000.0;

constexpr std::size_t kSpectrumFrames = 1u << 14;  // 0.37 s

// The power spectrum of the left channel over kSpectrumFrames from the middle of `segment`
// (Hann window, radix-2 FFT): bin k is k × rate / kSpectrumFrames Hz.
std::vector<double> PowerSpectrum(const engine::PcmData& mix, const audio_test::Segment& segment) {
  constexpr std::size_t n = kSpectrumFrames;
  const std::size_t first = segment.begin + (segment.end - segment.begin) / 2 - n / 2;
  std::vector<std::complex<double>> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / (n - 1));
    x[i] = hann * mix.samples[(first + i) * static_cast<std::size_t>(mix.channels)] / 32768.0;
  }
  for (std::size_t i = 1, j = 0; i < n; ++i) {  // bit-reversed order
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {  // butterflies
    const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1.0;
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
  std::vector<double> power(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) power[k] = std::norm(x[k]);
  return power;
}

// The energy of the spectrum's bins at or above `hz` (above) or below it.
double BandEnergy(const std::vector<double>& power, int rate, double hz, bool above) {
  const double binHz = rate / (2.0 * static_cast<double>(power.size()));
  double sum = 0.0;
  for (std::size_t k = 1; k < power.size(); ++k) {  // bin 0 (DC) left out
    if ((static_cast<double>(k) * binHz >= hz) == above) sum += power[k];
  }
  return sum;
}

class MusicListen : public RunnerGame {
 protected:
  std::filesystem::path mixFile =
      std::filesystem::temp_directory_path() / ("orvane-theme-mix-" + std::to_string(::getpid()) + ".wav");

  ~MusicListen() override {
    std::error_code ignored;
    std::filesystem::remove(mixFile, ignored);
  }

  // Runs frames in real time for `seconds`, as a device would: the writer records meanwhile.
  void Listen(double seconds) {
    const auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
    auto last = SteadyClock::now();
    while (SteadyClock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const auto now = SteadyClock::now();
      world.RunFrame(std::chrono::duration<float>(now - last).count());
      last = now;
    }
  }
  // The theme from its first bar for `kListenSeconds`, between two silences that mark it.
  void RecordTheme() {
    Orvane::Music::Enable();
    Listen(kListenSeconds);
    Orvane::Music::Disable();
    Listen(0.15);
  }
  static Orvane::Application::Settings::Music& MusicSettings() {
    return Orvane::Managers::SettingsManager::GetSettings<Orvane::Application::Settings::Music>();
  }
  // The theme's mixer's "lowpass" now.
  static float Lowpass() {
    float value = -1.0f;
    if (engine::AudioMixerGroup* output = MusicSettings().mainTheme.output)
      output->mixer().GetFloat(MusicManager::lowpassFilterKey, value);
    return value;
  }
  static std::string Phase() { return Orvane::BaseGlobalStateMachine::GetInstance().GetCurrentStateName(); }
};

TEST_F(MusicListen, TheMenuMufflesTheThemeAbove2kHz) {
  StartUp(engine::AudioBackend::WaveFile(mixFile));
  ASSERT_TRUE(RunUntil([] { return Orvane::Directors::Director::IsApplicationStartedAndReset() && Phase() == "Menu"; }, 1200));
  if (Orvane::Bridges::PlaceholderAdverts::IsFullScreenShown(world)) Orvane::Bridges::PlaceholderAdverts::CloseFullScreen(world);
  ASSERT_TRUE(MusicManager::IsMainThemeAwailable()) << "the content has a main theme";
  Orvane::Sound::Disable();  // only the theme is heard
  Orvane::Music::Disable();
  const auto& music = MusicSettings();
  Run(60);  // the menu's glide has ended
  ASSERT_FLOAT_EQ(Lowpass(), music.lowPassMenuValue);
  Listen(0.15);
  RecordTheme();

  Touch(Kind::Down, kWidth / 2.0f, kHeight / 2.0f);
  Touch(Kind::Up, kWidth / 2.0f, kHeight / 2.0f, 2);
  Run(3);
  ASSERT_EQ(Phase(), "Game");
  Run(static_cast<std::int64_t>(std::ceil(music.lowPassGameTime * 60.0f)) + 2);  // the glide to play has ended
  ASSERT_FLOAT_EQ(Lowpass(), music.lowPassGameValue);
  RecordTheme();
  ASSERT_EQ(Phase(), "Game") << "still in play when the recording ended";

  audio.reset();  // completes the file
  const engine::PcmData mix = engine::ReadWavFile(mixFile);
  const auto segments = audio_test::FindSegments(mix);
  ASSERT_GE(segments.size(), 2u) << "the two recordings of the theme, apart";
  const audio_test::Segment& menu = segments[segments.size() - 2];
  const audio_test::Segment& play = segments[segments.size() - 1];
  for (const audio_test::Segment* s : {&menu, &play}) ASSERT_GT(s->end - s->begin, kSpectrumFrames) << "long enough to analyse";

  const std::vector<double> menuSpectrum = PowerSpectrum(mix, menu), playSpectrum = PowerSpectrum(mix, play);
  const double menuHigh = BandEnergy(menuSpectrum, mix.sampleRate, kSplitHz, true);
  const double playHigh = BandEnergy(playSpectrum, mix.sampleRate, kSplitHz, true);
  const double menuLow = BandEnergy(menuSpectrum, mix.sampleRate, kSplitHz, false);
  const double playLow = BandEnergy(playSpectrum, mix.sampleRate, kSplitHz, false);
  const double highDb = 10.0 * std::log10(menuHigh / playHigh), lowDb = 10.0 * std::log10(menuLow / playLow);
  RecordProperty("menu_over_play_above_2kHz_dB", std::to_string(highDb));
  RecordProperty("menu_over_play_below_2kHz_dB", std::to_string(lowDb));
  ASSERT_GT(playHigh, 1e-3 * playLow) << "the theme has something above 2 kHz to take away";
  // Measured about -19 dB with the menu at 900 Hz.
  EXPECT_LT(highDb, -10.0) << "the menu muffles the theme above 2 kHz";
  EXPECT_NEAR(lowDb, 0.0, 3.0) << "below 2 kHz the theme is as loud in the menu as in play";
}

}  // namespace
}  // namespace runnertest
