/*
 * Builds small RIFF/WAVE files in memory and checks which ones AudioFile::Problem accepts, an
 * empty answer meaning no problem. The WAV cases start from a valid mono 16-bit default and change
 * only what they are about. Sizes claimed in headers are kept apart from the bytes written, so a
 * case can claim more data than it has.
 */
#include "platform/AudioFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace shoal {
namespace {

// WAV fields are little-endian, so the low byte goes first.
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
// The low half goes first too: 22050 is 0x5622 and is written as 22 56 00 00.
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

struct Wav {
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 22050;
    uint32_t dataBytes = 8;     // what the data chunk says
    size_t samplesWritten = 8;  // what really follows
    bool dataFirst = false;
    std::string extraChunk;  // an odd-sized chunk before the data

    std::string Bytes() const {
        std::string fmt;
        Put16(fmt, format);
        Put16(fmt, channels);
        Put32(fmt, rate);
        // Bytes per second; the default gives 22050 * 1 * 16 / 8 = 44100.
        Put32(fmt, rate * channels * bits / 8);
        Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
        Put16(fmt, bits);
        std::string chunks;
        // The size is passed in, not taken from the body, so that dataBytes can disagree with what
        // follows.
        const auto chunk = [&](const char* id, const std::string& body, uint32_t size) {
            chunks += id;
            Put32(chunks, size);
            chunks += body;
            // RIFF chunks start at even offsets. The pad byte is not counted in the size: "abc"
            // declares 3 bytes and takes 4.
            if (body.size() % 2 == 1) chunks.push_back('\0');
        };
        const std::string data(samplesWritten, '\x10');
        if (dataFirst) chunk("data", data, dataBytes);
        chunk("fmt ", fmt, 16);
        if (!extraChunk.empty()) chunk("LIST", extraChunk, static_cast<uint32_t>(extraChunk.size()));
        if (!dataFirst) chunk("data", data, dataBytes);
        std::string file = "RIFF";
        // The RIFF size leaves out its own first 8 bytes: by default 4 for "WAVE", 24 for the
        // format chunk and 16 for the data, 44 in all.
        Put32(file, static_cast<uint32_t>(4 + chunks.size()));
        return file + "WAVE" + chunks;
    }
};

TEST(AudioFileTest, AcceptsWhatWeShipAndRefusesTheRest) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    };
    const auto wav = [](auto change) {
        Wav w;
        change(w);
        return w.Bytes();
    };
    const Case cases[] = {
        {"mono 16-bit PCM", Wav{}.Bytes(), true},
        {"stereo 8-bit after an odd chunk", wav([](Wav& w) {
             w.channels = 2;
             w.bits = 8;
             w.extraChunk = "abc";
         }),
         true},
        {"the Ogg page magic", std::string("OggS\0\x02", 6), true},
        {"empty", "", false},
        {"plain text", "hello, this is not a sound", false},
        {"RIFF but not WAVE", "RIFF\x04\0\0\0AVI ", false},
        {"data runs past the end", wav([](Wav& w) { w.dataBytes = 0x7FFFFFF0; }), false},
        {"data size of four billion", wav([](Wav& w) { w.dataBytes = 0xFFFFFFFF; }), false},
        {"partial sample", wav([](Wav& w) { w.dataBytes = w.samplesWritten = 7; }), false},
        {"no samples", wav([](Wav& w) { w.dataBytes = w.samplesWritten = 0; }), false},
        {"samples before the format", wav([](Wav& w) { w.dataFirst = true; }), false},
        {"compressed samples", wav([](Wav& w) { w.format = 2; }), false},
        {"six channels", wav([](Wav& w) { w.channels = 6; }), false},
        {"24-bit samples", wav([](Wav& w) {
             // Six bytes make two whole 24-bit samples, so only the bit depth can cause the
             // refusal.
             w.bits = 24;
             w.dataBytes = w.samplesWritten = 6;
         }),
         false},
        {"a rate of 1 Hz", wav([](Wav& w) { w.rate = 1; }), false},
        {"cut inside the header", Wav{}.Bytes().substr(0, 30), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudioFile::Problem(c.bytes).empty(), c.ok) << c.what << ": " << AudioFile::Problem(c.bytes);
    }
}

}  // namespace
}  // namespace shoal
