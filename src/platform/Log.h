#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace shoal {

// One log for the whole game: every line goes to stderr and, once opened, to the log file.
// Lines keep the game's bracketed tags as written ("[settings] init"). Thread-safe.
namespace Log {

void Message(std::string_view line);
void Warning(std::string_view line);

// Appends to this file from now on (the data directory's shoal.log). The file is kept under
// kMaxFileBytes: past that it becomes <file>.1 (the one older file kept) and a new one starts.
// A path that is not a regular file is refused with a warning; the log then goes to stderr only.
inline constexpr size_t kMaxFileBytes = size_t{1} << 20;
void OpenFile(const std::filesystem::path& path);
void CloseFile();

// A line longer than this reaches stderr and the file cut, with its length; captures get it whole.
inline constexpr size_t kMaxLineBytes = 400;

// Stderr is quiet when false (benchmarks, fuzzing); the file and the capture still get lines.
void SetEcho(bool echo);

// Tests capture lines here; pass an empty function to stop capturing.
using Sink = std::function<void(std::string_view line, bool warning)>;
void SetCapture(Sink sink);

}  // namespace Log

// Warnings said once each until Reset: a record loaded many times reports its bad key once. The
// list belongs to whoever loads the record, so a test (or a new run) can start it afresh.
class WarningOnce {
public:
    void Warn(std::string_view line) { Warn(line, line); }
    // Once per key: a field reported missing in one file and of the wrong type in the next is one line.
    void Warn(std::string_view key, std::string_view line);
    void Reset();

private:
    std::mutex _mutex;
    std::set<std::string, std::less<>> _seen;
};

}  // namespace shoal
