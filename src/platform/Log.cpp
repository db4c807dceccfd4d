#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace shoal::Log {
namespace {

struct State {
    std::mutex mutex;
    std::ofstream file;
    Sink capture;
    bool echo = true;
};

State& state() {
    static State s;
    return s;
}

void Write(std::string_view line, bool warning) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::cerr << (warning ? "warning: " : "") << line << '\n';
    }
    if (s.file.is_open()) {
        s.file << (warning ? "warning: " : "") << line << '\n';
        s.file.flush();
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
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.file.open(path, std::ios::app);
}

void CloseFile() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void SetEcho(bool echo) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void SetCapture(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(sink);
}

}  // namespace shoal::Log
