#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shoal {

// What a file holds decides how big it may be: anything larger is refused unread.
enum class FileKind {
    Settings,   // remote values, window state, tuning records: 1 MB
    Catalogue,  // data/*.json catalogues and text resources: 1 MB
    Layout,     // atlases' indexes, animations, UI layouts, shaders: 4 MB
    Picture,    // PNG sprite sheets: 32 MB
    Font,       // TrueType fonts and collections: 32 MB
    Geodata,    // land polygons: 16 MB
};

// The whole file, or why it was refused.
struct FileContents {
    std::string bytes;
    std::string problem;   // "a FIFO, not a regular file"; empty when read
    bool missing = false;  // no such file (optional files are often simply not there)
    bool ok() const { return problem.empty(); }
};

// How a refusal is logged: "<tag> cannot read <file>: <problem>; <fallback>".
struct FileWarning {
    std::string_view tag;            // "[remote]"
    std::string_view fallback = {};  // "using the built-in defaults"; may be empty
    bool warnIfMissing = false;      // a missing optional file stays quiet
};

// The one way the game reads a file it did not write this run. Only a regular file is read
// (symbolic links are followed, then the target is checked): a directory, FIFO, socket or device
// is refused without being opened for reading, and the open never blocks, so a FIFO swapped in
// between the check and the open is refused too. Anything above the kind's cap is refused.
namespace SafeFile {

size_t MaxBytes(FileKind kind);

// Never logs: the caller words its own line from `problem`. Safe on any thread.
FileContents Read(const std::filesystem::path& file, FileKind kind);

// Read, with one warning for any refusal (a missing file only when asked).
std::optional<std::string> Load(const std::filesystem::path& file, FileKind kind, const FileWarning& warning);

// Writes the whole text, replacing the file: empty when every byte was written and the file
// closed cleanly, otherwise why not ("No space left on device"). For the game's outputs
// (summaries, screenshots), which may also be a pipe or /dev/stdout.
std::string Write(const std::filesystem::path& file, std::string_view bytes);

// Empty when the path is missing or a regular file (after links); otherwise what it is instead
// ("a directory"). For files handed to a library that opens them itself (SQLite).
std::string NotRegular(const std::filesystem::path& file);

}  // namespace SafeFile
}  // namespace shoal
