#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "flow/LaunchOptions.h"
#include "platform/Math.h"

namespace shoal {

// One stored preference as the store's file holds it.
struct StoredPref {
    enum class Type { Int, Real, Text };
    std::string key;
    Type type = Type::Int;
    int64_t integer = 0;
    double real = 0;
    std::string text;
};

// What a run starts from: everything besides its input that decides what it does.
struct RecordingHeader {
    uint64_t seed = 1;
    AdsSetting ads;
    bool autoplay = false;
    int64_t levels = -1;
    int64_t frames = -1;
    int fish = -1;
    std::string lang;
    int64_t drawEvery = 1;       // one step in how many was drawn (recordings without it drew every step)
    int64_t startUtcMillis = 0;  // the run's wall clock at its start (see RunClock)
    int64_t localOffsetSeconds = 0;
    std::vector<StoredPref> prefs;      // the player's stored state at the start
    std::optional<std::string> remote;  // the data directory's remote.json, when it had one
};

// One frame's input, as the window would have given it: the stick, the back key, buttons pressed
// by name. With it the time the frame before took, measured when it was recorded: the summary's
// frame times are those of the recorded run.
struct RecordedFrame {
    float2 stick{0, 0};
    bool back = false;
    std::vector<std::string> presses;
    int64_t previousFrameMicros = 0;
};

// The recording file: a JSON header line, then one line per frame:
//   <stick x> <stick y> <µs of the frame before> [b] [p:<button path>]...
// with "=" for a stick that did not change since the frame before, and spaces and '%' in paths
// written as %20 and %25. Numbers are written shortest-exact, so a replay reads back the same floats.
class RecordingWriter {
public:
    // False with `error` when the file cannot be made.
    bool Open(const std::filesystem::path& file, const RecordingHeader& header, std::string& error);
    void Write(const RecordedFrame& frame);
    // False with `error` when writing failed somewhere.
    bool Close(std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    ~RecordingWriter();

private:
    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    float2 _lastStick{0, 0};
    bool _failed = false;
    std::string _line;
};

class RecordingReader {
public:
    // Reads the header; false with `error` when the file is missing or is not a recording.
    bool Open(const std::filesystem::path& file, std::string& error);
    const RecordingHeader& Header() const { return _header; }
    // The next frame; false at the end of the file, or with `error` set at a broken line.
    bool Next(RecordedFrame& frame, std::string& error);
    int64_t FramesRead() const { return _frames; }

private:
    std::ifstream _in;
    RecordingHeader _header;
    float2 _lastStick{0, 0};
    int64_t _frames = 0;
    std::string _line;
};

// Header text and frame lines on their own (tests, tools).
std::string WriteHeaderLine(const RecordingHeader& header);
bool ReadHeaderLine(const std::string& line, RecordingHeader& header, std::string& error);
std::string EncodePath(const std::string& path);
std::string DecodePath(const std::string& text);

// The player's stored preferences in a data directory's store, read straight from its file (the
// game has not opened it yet); empty when there is none. Writes them into a fresh store.
std::vector<StoredPref> ReadStoredPrefs(const std::filesystem::path& prefsFile);
void WriteStoredPrefs(const std::filesystem::path& prefsFile, const std::vector<StoredPref>& prefs);

}  // namespace shoal
