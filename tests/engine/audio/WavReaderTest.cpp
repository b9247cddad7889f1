// The WAV reader: the encodings it accepts and the clear errors for everything else.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/WavReader.h"

using namespace engine;
using audio_test::BuildWav;
using audio_test::WavParts;

namespace {

// Takes ints so that the tables can list plain numbers; each is cut to its low 8 bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Writes each float as its four bytes, lowest first, as WAV data stores them. The shifts make this
// independent of the host's byte order: 0.5f has the bits 0x3F000000 and becomes 00 00 00 3F.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out;
  for (float f : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  return out;
}

// A file to build and what must come out of it. The samples are interleaved by channel.
struct GoodCase {
  const char* name;
  WavParts parts;
  int channels;
  int rate;
  std::vector<std::int16_t> samples;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class WavGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavGood, DecodesToSigned16Bit) {
  const GoodCase& c = GetParam();
  const PcmData pcm = DecodeWav(BuildWav(c.parts), "good.wav");
  EXPECT_EQ(pcm.channels, c.channels);
  EXPECT_EQ(pcm.sampleRate, c.rate);
  EXPECT_EQ(pcm.samples, c.samples);
}

// Fills in the fields that nearly every case needs. Cases that want an odd file set further flags
// on the result.
WavParts Parts(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
               std::vector<std::uint8_t> data) {
  WavParts p;
  p.formatTag = tag;
  p.channels = channels;
  p.sampleRate = rate;
  p.bits = bits;
  p.data = std::move(data);
  return p;
}

// The expected numbers follow from the conversion to 16 bits. Unsigned 8-bit samples are centred
// on 128 and scaled by 256: 255 gives 127 * 256 = 32512, and 0 gives -32768. Floats are scaled by
// 32767 and rounded: 0.5 gives 16383.5, so 16384, and -1 gives -32767. A float beyond the range,
// such as 2, is held at 32767.
const GoodCase kGood[] = {
    {"Pcm16Mono", Parts(1, 1, 22050, 16, audio_test::Int16Bytes({0, 1000, -1000, 32767, -32768})), 1, 22050,
     {0, 1000, -1000, 32767, -32768}},
    {"Pcm16Stereo", Parts(1, 2, 48000, 16, audio_test::Int16Bytes({1, -1, 2, -2})), 2, 48000, {1, -1, 2, -2}},
    {"Pcm8Unsigned", Parts(1, 1, 8000, 8, Bytes({128, 255, 0, 192})), 1, 8000, {0, 32512, -32768, 16384}},
    {"Float32", Parts(3, 1, 44100, 32, Floats({0.0f, 0.5f, -1.0f, 2.0f})), 1, 44100, {0, 16384, -32767, 32767}},
    {"OddRateAndEmptyData", Parts(1, 1, 11, 16, {}), 1, 11, {}},
    {"Extensible16", [] {
       // In the extensible form the real encoding sits in the sub-format field, so the reader has
       // to look there to learn that this is plain PCM.
       WavParts p = Parts(1, 2, 44100, 16, audio_test::Int16Bytes({5, 6}));
       p.extensible = true;
       return p;
     }(), 2, 44100, {5, 6}},
    {"ExtensibleFloat", [] {
       WavParts p = Parts(3, 2, 44100, 32, Floats({0.25f, -0.25f}));
       p.extensible = true;
       return p;
     }(), 2, 44100, {8192, -8192}},
    {"SkipsOddSizedChunk", [] {
       // RIFF chunks are padded to an even length, but the pad byte is not counted in the chunk's
       // size. A reader that skipped only the 3 declared bytes would look for the next header one
       // byte too early.
       WavParts p = Parts(1, 1, 8000, 16, audio_test::Int16Bytes({7}));
       p.extraChunk = Bytes({1, 2, 3});  // padded to 4
       return p;
     }(), 1, 8000, {7}},
};

// These names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Encodings, WavGood, ::testing::ValuesIn(kGood),
                         [](const auto& param) { return std::string(param.param.name); });

struct BadCase {
  const char* name;
  // A function, so that each file is built inside its own test and not when the table is set up.
  std::function<std::vector<std::uint8_t>()> bytes;
  const char* message;  // a part of the error text
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class WavBad : public ::testing::TestWithParam<BadCase> {};

// The reader gets bytes and a name, and the error must carry both parts: the name by itself in
// file(), the problem in detail(), and the two joined by a colon in what().
TEST_P(WavBad, FailsNamingFileAndProblem) {
  const BadCase& c = GetParam();
  try {
    DecodeWav(c.bytes(), "Audio/bad.wav");
    // Reached only if the decoder accepts the bytes.
    FAIL() << "no error";
  } catch (const AudioError& e) {
    EXPECT_EQ(e.file(), "Audio/bad.wav");
    EXPECT_NE(std::string(e.what()).find("Audio/bad.wav: "), std::string::npos) << e.what();
    EXPECT_NE(e.detail().find(c.message), std::string::npos) << e.what();
  }
}

// The starting point for the cases that damage single bytes, which rely on its layout: the RIFF
// header at 0, "WAVE" at 8, the fmt size at 16, the data chunk's header at 36 and its 8 bytes of
// samples from 44 on.
std::vector<std::uint8_t> Good16() { return BuildWav(Parts(1, 1, 8000, 16, audio_test::Int16Bytes({1, 2, 3, 4}))); }

// Each entry breaks one rule. Dropping the last 3 bytes leaves 5 of the 8 declared, and cutting at
// 40 leaves the "data" id without its size. Two channels of 16 bits make 4-byte frames, so a block
// align of 3 contradicts the format and 6 bytes of data are one and a half frames.
const BadCase kBad[] = {
    {"Empty", [] { return std::vector<std::uint8_t>{}; }, "truncated"},
    {"NotRiff", [] { auto b = Good16(); b[0] = 'X'; return b; }, "not a WAV file"},
    {"NotWave", [] { auto b = Good16(); b[8] = 'A'; return b; }, "not a WAV file"},
    {"TruncatedData", [] { auto b = Good16(); b.erase(b.end() - 3, b.end()); return b; }, "truncated: the \"data\" chunk declares 8 bytes, 5 are present"},
    {"TruncatedChunkHeader", [] { auto b = Good16(); b.erase(b.begin() + 40, b.end()); return b; }, "chunk header"},
    {"DataSizeBeyondFile", [] {
       // The declared size is close to the 32-bit limit. Added to the data's offset in 32 bits it
       // would wrap, 44 + 0xFFFFFFF0 = 28, and look as if it fitted, so the size must be compared
       // without such a sum.
       WavParts p = Parts(1, 1, 8000, 16, audio_test::Int16Bytes({1}));
       p.dataSizeOverride = 0xFFFFFFF0u;
       return BuildWav(p);
     }, "truncated"},
    {"NoFormat", [] { WavParts p = Parts(1, 1, 8000, 16, {}); p.omitFormat = true; return BuildWav(p); }, "before any \"fmt \""},
    {"NoData", [] { WavParts p = Parts(1, 1, 8000, 16, {}); p.omitData = true; return BuildWav(p); }, "no \"data\" chunk"},
    {"DataBeforeFormat", [] { WavParts p = Parts(1, 1, 8000, 16, {0, 0}); p.dataBeforeFormat = true; return BuildWav(p); }, "before any \"fmt \""},
    {"Adpcm", [] { return BuildWav(Parts(2, 1, 8000, 4, {0, 0})); }, "unsupported encoding (format tag 2)"},
    {"Pcm24", [] { return BuildWav(Parts(1, 1, 8000, 24, {0, 0, 0})); }, "unsupported sample size of 24 bits"},
    {"Float64", [] { return BuildWav(Parts(3, 1, 8000, 64, std::vector<std::uint8_t>(8))); }, "unsupported sample size of 64 bits"},
    {"SixChannels", [] { return BuildWav(Parts(1, 6, 8000, 16, std::vector<std::uint8_t>(12))); }, "6 channels"},
    {"NoChannels", [] { return BuildWav(Parts(1, 0, 8000, 16, {})); }, "0 channels"},
    {"RateZero", [] { return BuildWav(Parts(1, 1, 0, 16, {})); }, "sample rate 0"},
    {"RateHuge", [] { return BuildWav(Parts(1, 1, 1000000, 16, {})); }, "sample rate 1000000"},
    {"BadBlockAlign", [] { WavParts p = Parts(1, 2, 8000, 16, {}); p.blockAlignOverride = 3; return BuildWav(p); }, "block align 3"},
    {"PartialFrame", [] { return BuildWav(Parts(1, 2, 8000, 16, {1, 2, 3, 4, 5, 6})); }, "not a whole number of 4-byte frames"},
    {"ShortFormat", [] {
       // The size is stored lowest byte first and its upper bytes are 0, so changing one byte is
       // enough to turn 16 into 12.
       auto b = Good16();
       b[16] = 12;  // the fmt chunk claims 12 bytes
       return b;
     }, "at least 16"},
};

INSTANTIATE_TEST_SUITE_P(Files, WavBad, ::testing::ValuesIn(kBad), [](const auto& param) { return std::string(param.param.name); });

TEST(WavFile, MissingFileAndFolderAreNamed) {
  audio_test::TempFolder folder;
  const auto missing = folder.path / "none.wav";
  // EXPECT_THROW checks the type but gives no access to the exception. The inner catch looks at
  // its contents and throws it on for the outer check.
  EXPECT_THROW(
      {
        try {
          ReadWavFile(missing);
        } catch (const AudioError& e) {
          EXPECT_EQ(e.file(), missing.string());
          EXPECT_NE(e.detail().find("cannot be opened"), std::string::npos);
          throw;
        }
      },
      AudioError);
  // A folder exists but is no readable file; it has to end in the same error type, not in an empty
  // clip or a standard library exception.
  EXPECT_THROW(ReadWavFile(folder.path), AudioError);
}

TEST(WavFile, ClipKeepsLengthChannelsAndRate) {
  audio_test::TempFolder folder;
  // 0.5 s at 22050 Hz in two channels: 11025 frames, or 22050 interleaved values.
  const PcmData tone = audio_test::Tone(440.0f, 0.5f, 22050, 0.5f, 2);
  WavParts p = Parts(1, 2, 22050, 16, audio_test::Int16Bytes(tone.samples));
  // The ending is in capitals on purpose: it must be accepted in either case and left out of the
  // clip's name.
  audio_test::WriteFile(folder.path / "tone.WAV", BuildWav(p));
  const auto clip = AudioClip::LoadFile(folder.path / "tone.WAV");
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  // samples() counts frames, not single values, so stereo doesn't double it, and 11025 / 22050
  // gives the length of 0.5 s.
  EXPECT_EQ(clip->samples(), 11025u);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_THROW(AudioClip::LoadFile(folder.path / "tone.mp3"), AudioError);
}

}  // namespace
