// Ogg Vorbis clips: a stream made here with libvorbisenc decodes to the same length, rate,
// channels and pitch; broken streams fail naming the file.

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/VorbisReader.h"

using namespace engine;

namespace {

// Runs the whole libvorbis path in memory: samples become blocks, blocks become packets, packets
// are gathered into Ogg pages, and the bytes of each finished page are appended to the result.
std::vector<std::uint8_t> EncodeOgg(const PcmData& pcm) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.sampleRate, 0.4f) != 0) throw std::runtime_error("vorbis init");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // The serial number is fixed at 1, so two results joined end to end carry the same serial.
  ogg_stream_init(&stream, 1);
  std::vector<std::uint8_t> out;
  ogg_page page;
  auto appendPage = [&] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  // The flush after the three headers pushes them out even though their pages are not full. Audio
  // therefore starts on a fresh page, which the tests below rely on when they take page 2 as the
  // first one with audio.
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) appendPage();

  const std::size_t frames = pcm.frames();
  std::size_t at = 0;
  bool done = false;
  while (!done) {
    const std::size_t count = std::min<std::size_t>(1024, frames - at);
    if (count == 0) {
      // Writing zero samples tells the encoder that the input has ended. Without it the last
      // packet would not be marked as the end of the stream, and the outer loop would never
      // finish.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      // The encoder wants one float array per channel, while the input is interleaved 16-bit data.
      // In stereo, frame 10 of channel 1 is sample 21; dividing by 32768 brings it into -1 to 1.
      for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < pcm.channels; ++c)
          buffer[c][i] = pcm.samples[(at + i) * static_cast<std::size_t>(pcm.channels) + static_cast<std::size_t>(c)] / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      at += count;
    }
    // One write may complete no block or several, so blocks are drained until the encoder asks for
    // more input.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage();
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
  }
  // Released in the reverse order of setup: the block refers to the analysis state and that state
  // to the info, so the info goes last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// Zero crossings per second of the left channel: twice the frequency of a pure tone.
double ToneFrequency(const AudioClip& clip) {
  const auto& s = clip.data();
  const auto channels = static_cast<std::size_t>(clip.channels());
  int crossings = 0;
  // Starts at the second frame so that there is one before it to compare with. Zero counts as
  // positive, so touching zero from above is no crossing. A 440 Hz tone of 0.75 s has about 660
  // crossings, and 660 / 2 / 0.75 gives 440.
  for (std::size_t i = channels; i < s.size(); i += channels)
    if ((s[i - channels] < 0) != (s[i] < 0)) ++crossings;
  return crossings / 2.0 / clip.length();
}

TEST(Ogg, DecodesLengthRateChannelsAndPitch) {
  audio_test::TempFolder folder;
  struct Case {
    int channels;
    int rate;
    float seconds;
  };
  // Channel count, rate and length all differ between the cases, so a decoder that swapped or
  // assumed one of them would fail. The channel count also keeps the file names apart.
  for (const Case c : {Case{1, 44100, 0.75f}, Case{2, 22050, 0.4f}}) {
    SCOPED_TRACE(c.channels);
    const auto file = folder.path / ("tone" + std::to_string(c.channels) + ".ogg");
    audio_test::WriteFile(file, EncodeOgg(audio_test::Tone(440.0f, c.seconds, c.rate, 0.5f, c.channels)));
    const auto clip = AudioClip::LoadFile(file, "Audio/tone");
    EXPECT_EQ(clip->name(), "Audio/tone");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_NEAR(clip->length(), c.seconds, 0.01f);
    EXPECT_NEAR(ToneFrequency(*clip), 440.0, 10.0);
  }
}

TEST(Ogg, BrokenStreamsNameTheFile) {
  const std::vector<std::uint8_t> good = EncodeOgg(audio_test::Tone(440.0f, 0.3f));
  std::vector<std::uint8_t> garbage(good.size(), 0x55);
  // Forty bytes end inside the first page, whose 28-byte header is followed by a 30-byte
  // identification packet.
  std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 40);
  for (const auto* bytes : {&garbage, &headerOnly}) {
    try {
      DecodeOgg(*bytes, "Audio/broken.ogg");
      ADD_FAILURE() << "no error";
    } catch (const AudioError& e) {
      EXPECT_EQ(e.file(), "Audio/broken.ogg");
      EXPECT_TRUE(e.detail().find("cannot be decoded") != std::string::npos || e.detail().find("truncated") != std::string::npos)
          << e.what();
    }
  }
  // Empty input is an error too, not a clip of zero length.
  EXPECT_THROW(DecodeOgg({}, "Audio/empty.ogg"), AudioError);
}

// Byte offsets of the pages of an Ogg file, in order.
std::vector<std::size_t> PageStarts(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::size_t> starts;
  // Adding 4 to the index instead of subtracting it from the size keeps the unsigned arithmetic
  // right for inputs shorter than four bytes.
  for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, "OggS", 4) == 0) starts.push_back(i);
  return starts;
}

// Damaged clips are refused, never played shorter or altered: one flipped bit anywhere (the
// identification header's size fields once made the decoder ask for 2^64 bytes and free an
// uninitialised pointer), a file cut inside a page or at a page boundary, pages out of order.
TEST(Ogg, DamagedFilesAreRefused) {
  // Three seconds in stereo make enough pages for damage in the headers, in the middle and at the
  // end.
  const std::vector<std::uint8_t> good = EncodeOgg(audio_test::Tone(440.0f, 3.0f, 44100, 0.5f, 2));
  // The undamaged stream must decode first; otherwise the refusals below would prove nothing about
  // the damage.
  ASSERT_NO_THROW(DecodeOgg(good, "good.ogg"));
  const std::vector<std::size_t> pages = PageStarts(good);
  // The cases index up to page 3, so fewer than four pages must stop the test here.
  ASSERT_GE(pages.size(), 4u);
  const std::size_t last = pages.back();

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* expected;  // part of the message
  };
  auto flipped = [&](std::size_t at, int bit) {
    std::vector<std::uint8_t> b = good;
    b[at] = static_cast<std::uint8_t>(b[at] ^ (1 << bit));
    return b;
  };
  auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
  // Keeps pages 0 and 1 and goes on from page 3, so the stream has a gap where page 2 was.
  std::vector<std::uint8_t> swapped(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(pages[2]));
  swapped.insert(swapped.end(), good.begin() + static_cast<std::ptrdiff_t>(pages[3]), good.end());
  std::vector<std::uint8_t> twice = good;
  twice.insert(twice.end(), good.begin(), good.end());
  // Offsets start at a page. Its header is 27 bytes plus a segment table, which has one entry on
  // page 0, so 28 + 11 is byte 11 of the identification packet. Flipping bit 3 there turns 2
  // channels into 10. The checksum starts at byte 22 of the page header.
  const std::vector<Case> cases = {
      {"identification header: block sizes", flipped(pages[0] + 28 + 28, 7), "damaged"},
      {"identification header: channel count", flipped(pages[0] + 28 + 11, 3), "damaged"},
      {"setup header", flipped(pages[1] + 200, 0), "damaged"},
      {"page header: segment table", flipped(pages[1] + 27, 4), "damaged"},
      {"audio in the middle", flipped(pages[pages.size() / 2] + 60, 5), "damaged"},
      {"page checksum itself", flipped(pages[2] + 22, 1), "damaged"},
      {"last page", flipped(last + 40, 6), "damaged"},
      {"cut inside a page", cut(pages[3] + 17), "truncated"},
      {"cut inside the last page", cut(good.size() - 3), "truncated"},
      {"cut at a page boundary", cut(last), "truncated"},
      {"a page left out", swapped, "page 2 is missing"},
      {"two streams end to end", twice, "stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      const PcmData pcm = DecodeOgg(c.bytes, "Audio/hit.ogg");
      ADD_FAILURE() << "decoded " << pcm.frames() << " frames";
    } catch (const AudioError& e) {
      EXPECT_EQ(e.file(), "Audio/hit.ogg");
      EXPECT_NE(e.detail().find(c.expected), std::string::npos) << e.what();
    }
  }
}

// Every single-bit flip over the headers, sampled across the audio: none decodes.
TEST(Ogg, NoFlippedBitDecodes) {
  const std::vector<std::uint8_t> good = EncodeOgg(audio_test::Tone(440.0f, 0.2f, 8000, 0.5f, 1));
  const std::size_t audioStart = PageStarts(good)[2];
  // One bit is flipped per chosen byte, bit at % 8: byte 10 loses or gains bit 2. The step of 37
  // in the audio is odd, so successive samples still go round all eight bit positions.
  for (std::size_t at = 0; at < good.size(); at += (at < audioStart ? 1 : 37)) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
    EXPECT_THROW(DecodeOgg(bytes, "flip.ogg"), AudioError) << "bit " << at % 8 << " of byte " << at;
  }
}

}  // namespace
