/*
 * Turns an Ogg Vorbis file held in memory into 16-bit PCM or throws an AudioError. DecodeOgg first
 * has CheckPages walk the container with libogg, then opens the same bytes through the memory
 * callbacks and lets libvorbisfile decode them chunk by chunk. The frame count the stream declares
 * serves three times: for the length limit, for the reservation and, at the end, to detect lost or
 * surplus audio.
 */
#include "engine/audio/VorbisReader.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "engine/audio/AudioError.h"
#include "engine/audio/FileBytes.h"

namespace engine {
namespace {

constexpr std::size_t kMaxOggBytes = std::size_t{64} << 20;
constexpr double kMaxSeconds = 30.0 * 60.0;
constexpr long kMaxSampleRate = 384000;
// ov_read takes the wanted byte order as a flag; asking for the host's own lets its bytes land
// directly in int16 samples.
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

const char* Describe(int error) {
  switch (error) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "invalid Vorbis header";
    case OV_EFAULT: return "internal decoder fault";
    case OV_EBADLINK: return "invalid stream section";
    case OV_EINVAL: return "invalid stream";
    case OV_ENOSEEK: return "stream cannot be searched";
    case OV_EIMPL: return "uses a feature the decoder does not implement";
    case OV_HOLE: return "damaged: the audio data is interrupted";
    default: return "not a readable Ogg Vorbis stream";
  }
}

// The file in memory, read through libvorbisfile's callbacks.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Follows fread: copies whole items and returns their number, 0 at the end. With 10 bytes left and
// a size of 4, two items are copied and the position stops 2 bytes before the end.
std::size_t ReadCallback(void* out, std::size_t size, std::size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (s->bytes.size() - s->at) / size);
  if (items > 0) std::memcpy(out, s->bytes.data() + s->at, items * size);
  s->at += items * size;
  return items;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->at);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->bytes.size());
  else if (whence != SEEK_SET) return -1;
  const ogg_int64_t target = base + offset;
  // Landing exactly on the end is allowed. Refusing anything beyond keeps `at` within the size,
  // without which the subtraction in ReadCallback would wrap.
  if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
  s->at = static_cast<std::size_t>(target);
  return 0;
}

long TellCallback(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

// Walks the pages with libogg before decoding: the decoder skips a page that fails its checksum
// and ends quietly where a file was cut, so either would otherwise play as a shorter clip.
void CheckPages(std::span<const std::uint8_t> bytes, const std::string& file) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  struct SyncCloser {
    ogg_sync_state* s;
    ~SyncCloser() { ogg_sync_clear(s); }
  } closer{&sync};
  // The file goes in as one block. The cast to long holds because DecodeOgg has already limited
  // the size to 64 MiB.
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  if (buffer == nullptr) throw AudioError(file, "cannot be decoded: out of memory");
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));

  std::size_t consumed = 0;
  bool closed = false;
  long pages = 0;
  int serial = 0;
  ogg_page page;
  for (;;) {
    const int result = ogg_sync_pageout(&sync, &page);
    // With all bytes handed over, a request for more data means that no complete page is left; the
    // checks after the loop decide whether that is a proper end.
    if (result == 0) break;
    // A negative result means libogg lost the page sequence and skipped bytes. The file is called
    // "not Ogg" only if no page was read and the opening mark is absent; otherwise the error
    // points just behind the last good page.
    if (result < 0) {
      if (pages == 0 && (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0))
        throw AudioError(file, "cannot be decoded: not an Ogg file (no page at its start)");
      throw AudioError(file, "damaged: the page at byte " + std::to_string(consumed) + " fails its checksum");
    }
    if (closed) throw AudioError(file, "holds more than one stream (pages follow the closing page); a clip is one stream");
    if (pages == 0) serial = ogg_page_serialno(&page);
    else if (ogg_page_serialno(&page) != serial) throw AudioError(file, "holds more than one stream; a clip is one stream");
    // Pages count up from 0, so the number seen so far is the number expected next: after pages 0,
    // 1 and 2, a page numbered 4 is reported as page 3 missing.
    if (ogg_page_pageno(&page) != pages)
      throw AudioError(file, "damaged: page " + std::to_string(pages) + " is missing (at byte " + std::to_string(consumed) + ")");
    ++pages;
    consumed += static_cast<std::size_t>(page.header_len + page.body_len);
    closed = ogg_page_eos(&page) != 0;
  }
  // A cut inside the last page leaves its bytes out of the sum. A cut exactly between two pages
  // passes here and is caught by the closing flag below.
  if (consumed != bytes.size())
    throw AudioError(file, "truncated or damaged: the page at byte " + std::to_string(consumed) + " runs past the end of the file");
  if (!closed) throw AudioError(file, "truncated: the stream ends without its closing page");
}

}  // namespace

PcmData DecodeOgg(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  const std::string file(fileName);
  if (bytes.size() > kMaxOggBytes) throw AudioError(file, "is larger than the 64 MiB an Ogg file may have");
  if (bytes.empty()) throw AudioError(file, "is empty");
  CheckPages(bytes, file);

  MemoryStream stream{bytes, 0};
  // There is no close callback because the caller owns the bytes.
  const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
  OggVorbis_File vf;
  const int opened = ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks);
  if (opened != 0) throw AudioError(file, std::string("cannot be decoded: ") + Describe(opened));
  // Created only after a successful open and declared after `stream`, so the decoder is cleared on
  // each way out while its source still exists.
  struct FileCloser {
    OggVorbis_File* f;
    ~FileCloser() { ov_clear(f); }
  } closer{&vf};

  if (ov_streams(&vf) != 1)
    throw AudioError(file, "holds " + std::to_string(ov_streams(&vf)) + " chained streams; a clip is one stream");
  const vorbis_info* info = ov_info(&vf, 0);
  if (info == nullptr) throw AudioError(file, "cannot be decoded: no stream information");
  if (info->channels < 1 || info->channels > 2)
    throw AudioError(file, "has " + std::to_string(info->channels) + " channels; only mono and stereo are supported");
  if (info->rate < 1 || info->rate > kMaxSampleRate)
    throw AudioError(file, "unsupported sample rate " + std::to_string(info->rate) + " Hz");

  PcmData out;
  out.channels = info->channels;
  out.sampleRate = static_cast<int>(info->rate);
  const double maxFrames = kMaxSeconds * static_cast<double>(info->rate);
  // -1 asks for the total over the whole file, in frames per channel; a negative answer is an
  // error code.
  const ogg_int64_t declared = ov_pcm_total(&vf, -1);
  if (declared < 0) throw AudioError(file, std::string("cannot be decoded: ") + Describe(static_cast<int>(declared)));
  // Checked before the reservation, so a wrong declared length cannot request more than 30 minutes
  // of memory. At 48000 Hz the limit is 86,400,000 frames.
  if (static_cast<double>(declared) > maxFrames) throw AudioError(file, "is longer than the 30 minutes a clip may last");
  out.samples.reserve(static_cast<std::size_t>(declared) * static_cast<std::size_t>(info->channels));

  std::int16_t chunk[4096];
  for (;;) {
    int section = 0;
    const long read = ov_read(&vf, reinterpret_cast<char*>(chunk), sizeof chunk, kBigEndian, 2, 1, &section);
    if (read == 0) break;
    if (read < 0) {
      // The text for OV_HOLE already says "damaged", so it goes without the prefix.
      throw AudioError(file, std::string(read == OV_HOLE ? "" : "cannot be decoded: ") + Describe(static_cast<int>(read)) +
                                 " after " + std::to_string(out.frames()) + " sample frames");
    }
    if (section != 0) throw AudioError(file, "holds more than one stream; a clip is one stream");
    // `read` counts bytes, and a sample has two: 4096 bytes are 2048 samples, or 1024 stereo
    // frames.
    out.samples.insert(out.samples.end(), chunk, chunk + read / 2);
    // The declared length is only a claim, so the decoded frames are held to the limit as well.
    if (static_cast<double>(out.frames()) > maxFrames) throw AudioError(file, "is longer than the 30 minutes a clip may last");
  }
  if (out.samples.empty()) throw AudioError(file, "holds no audio");
  if (static_cast<ogg_int64_t>(out.frames()) != declared) {
    throw AudioError(file, "damaged: its pages declare " + std::to_string(declared) + " sample frames, " +
                               std::to_string(out.frames()) + " decode");
  }
  return out;
}

// Passes the loader the same limit DecodeOgg applies, so an oversized file is refused before it is
// read.
PcmData ReadOggFile(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = audio_detail::ReadFileBytes(file, kMaxOggBytes);
  return DecodeOgg(bytes, file.string());
}

}  // namespace engine
