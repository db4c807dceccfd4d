#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace shoal {

// One log for the whole game: every line goes to stderr and, once opened, to the log file.
// Lines keep the game's bracketed tags as written ("[settings] init"). Thread-safe.
namespace Log {

void Message(std::string_view line);
void Warning(std::string_view line);

// Appends to this file from now on (the data directory's shoal.log).
void OpenFile(const std::filesystem::path& path);
void CloseFile();

// Stderr is quiet when false (benchmarks, fuzzing); the file and the capture still get lines.
void SetEcho(bool echo);

// Tests capture lines here; pass an empty function to stop capturing.
using Sink = std::function<void(std::string_view line, bool warning)>;
void SetCapture(Sink sink);

}  // namespace Log
}  // namespace shoal
