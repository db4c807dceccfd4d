#include "platform/Log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace shoal::Log {
namespace {

struct LogState {
    std::mutex mutex;
    std::filesystem::path path;
    int fd = -1;
    size_t fileBytes = 0;
    Sink capture;
    bool echo = true;
};

LogState& logState() {
    static LogState s;
    return s;
}

// Long lines (a whole catalogue) keep their start; the length says what was left out.
std::string Shorten(std::string_view line) {
    if (line.size() <= kMaxLineBytes) return std::string(line);
    size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    std::string shown(line.substr(0, cut));
    for (char& c : shown) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return fmt::format("{} ... ({} bytes)", shown, line.size());
}

void CloseLocked(LogState& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.fileBytes = 0;
}

// Opens for appending without blocking (a FIFO with no reader fails at once) and keeps only a
// regular file. Returns the reason when it is refused.
std::string OpenLocked(LogState& s) {
    CloseLocked(s);
    const int fd = ::open(s.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    s.fd = fd;
    s.fileBytes = static_cast<size_t>(info.st_size);
    return {};
}

// The current file becomes <file>.1 (replacing the older one) and a new file starts.
void RotateLocked(LogState& s) {
    CloseLocked(s);
    std::filesystem::path older = s.path;
    older += ".1";
    std::error_code ec;
    std::filesystem::rename(s.path, older, ec);
    OpenLocked(s);
    // Not renamed (a read-only folder): try again a cap later, not at every line.
    if (ec) s.fileBytes = 0;
}

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk loses log lines, never the game
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void Write(std::string_view line, bool warning) {
    LogState& s = logState();
    std::lock_guard lock(s.mutex);
    if (s.echo || s.fd >= 0) {
        const std::string text = fmt::format("{}{}\n", warning ? "warning: " : "", Shorten(line));
        if (s.echo) std::cerr << text;
        if (s.fd >= 0) {
            if (s.fileBytes + text.size() > kMaxFileBytes) RotateLocked(s);
            if (s.fd >= 0) {
                WriteAll(s.fd, text);
                s.fileBytes += text.size();
            }
        }
    }
    if (s.capture) s.capture(line, warning);
}

}  // namespace

void Message(std::string_view line) {
    Write(line, false);
}
void Warning(std::string_view line) {
    Write(line, true);
}

void OpenFile(const std::filesystem::path& path) {
    std::string problem;
    {
        LogState& s = logState();
        std::lock_guard lock(s.mutex);
        s.path = path;
        problem = OpenLocked(s);
        if (problem.empty() && s.fileBytes >= kMaxFileBytes) RotateLocked(s);
    }
    if (!problem.empty())
        Warning(fmt::format("[log] cannot write {}: {}; logging to stderr only", path.string(), problem));
}

void CloseFile() {
    LogState& s = logState();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

void SetEcho(bool echo) {
    LogState& s = logState();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void SetCapture(Sink sink) {
    LogState& s = logState();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(sink);
}

}  // namespace shoal::Log

namespace shoal {

void WarningOnce::Warn(std::string_view key, std::string_view line) {
    bool first = false;
    {
        std::lock_guard lock(_mutex);
        first = _seen.emplace(key).second;
    }
    if (first) Log::Warning(line);
}

void WarningOnce::Reset() {
    std::lock_guard lock(_mutex);
    _seen.clear();
}

}  // namespace shoal
