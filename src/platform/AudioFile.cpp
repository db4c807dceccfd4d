/*
 * Checks the leading bytes of a sound file and answers with an empty string or the reason for
 * refusing it. The first four bytes choose the path: OggS passes at once, while RIFF leads to a
 * walk over the WAV chunks, which must meet a valid format chunk before the samples. The walk ends
 * at the first data chunk, so nothing behind it is looked at.
 */
#include "platform/AudioFile.h"

#include <fmt/format.h>

#include <cstdint>

namespace shoal {
namespace {

// Little-endian; the caller makes sure that four bytes exist from `at`. Going through uint8_t
// keeps a byte of 0x80 or more from sign-extending over the others.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

struct Format {
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint16_t blockAlign = 0;
};

std::string FormatProblem(std::string_view chunk, Format& format) {
    if (chunk.size() < 16) return "the format chunk is too short";
    if (U16(chunk, 0) != 1) return fmt::format("sample format {} is not PCM", U16(chunk, 0));
    format.channels = U16(chunk, 2);
    const uint32_t rate = U32(chunk, 4);
    format.blockAlign = U16(chunk, 12);
    format.bits = U16(chunk, 14);
    if (format.channels < 1 || format.channels > 2) return fmt::format("{} channels", format.channels);
    if (rate < 8000 || rate > 96000) return fmt::format("a sample rate of {} Hz", rate);
    if (format.bits != 8 && format.bits != 16) return fmt::format("{} bits a sample", format.bits);
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a block. With channels and bits checked above, a
    // match also means blockAlign is not zero, which the modulo in WavProblem relies on.
    if (format.blockAlign != format.channels * format.bits / 8) return "a block size that does not fit the format";
    return {};
}

std::string WavProblem(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(8, 4) != "WAVE") return "a RIFF file that is not WAVE";
    Format format;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint64_t size = U32(bytes, at + 4);
        at += 8;
        // The loop condition keeps `at` within the bytes, so this subtraction cannot wrap.
        if (size > bytes.size() - at) return fmt::format("the {} chunk runs past the end of the file", id);
        const std::string_view chunk = bytes.substr(at, static_cast<size_t>(size));
        if (id == "fmt ") {
            if (std::string problem = FormatProblem(chunk, format); !problem.empty()) return problem;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return "samples before the format";
            if (chunk.empty() || chunk.size() % format.blockAlign != 0) return "a data chunk of partial samples";
            return {};
        }
        // Chunks are padded to an even size.
        at += static_cast<size_t>(size + (size & 1));
    }
    return "no samples";
}

}  // namespace

std::string AudioFile::Problem(std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return {};
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF") return WavProblem(bytes);
    return "neither a WAV nor an Ogg file";
}

}  // namespace shoal
