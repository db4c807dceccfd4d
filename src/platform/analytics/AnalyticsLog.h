#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/analytics/IAnalytics.h"

namespace shoal {

// Where the writer thread puts finished lines (each ends in '\n'). False when the line could not
// be stored; the log then gets it instead. Called on the writer thread only.
class AnalyticsLineWriter {
public:
    virtual ~AnalyticsLineWriter() = default;
    virtual bool Write(std::string_view line) = 0;
};

inline constexpr size_t kAnalyticsMaxFileBytes = size_t{10} << 20;

// analytics.jsonl in the player's data directory: appended one whole line per write(), so a
// crash can only tear the line being written. Past maxBytes the file becomes <file>.1 (the one
// older file kept) and a new one starts. Anything but a regular file is refused with a log line.
class AnalyticsFile final : public AnalyticsLineWriter {
public:
    explicit AnalyticsFile(std::filesystem::path path, size_t maxBytes = kAnalyticsMaxFileBytes);
    ~AnalyticsFile() override;
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    bool Usable() const { return _fd >= 0; }
    bool Write(std::string_view line) override;

private:
    void Open();
    void Rotate();
    void Close();

    std::filesystem::path _path;
    size_t _maxBytes;
    int _fd = -1;
    size_t _size = 0;
    bool _writeErrorLogged = false;
};

struct AnalyticsLogSettings {
    std::string sessionId;
    // Reports waiting for the writer; past either bound the oldest is dropped.
    size_t queueCapacity = 65536;
    size_t queueBytes = size_t{4} << 20;
    // How long the writer lets a burst gather before it writes, so the game thread rarely wakes it.
    std::chrono::milliseconds batchWindow{20};
    // The longest an exit waits for the writer.
    std::chrono::milliseconds exitDeadline{500};
    bool rewardedAdReady = true;
};

// The simulated analytics and level-statistics publishers: every report becomes one JSON line
// {"time", "session", "event", "params"}. The game thread only copies the report's bytes into a
// queue buffer (no allocation once the buffer has grown); a writer thread formats and writes them,
// so a slow disk never holds a frame. Reports when the queue is full push out the oldest
// (counted, logged at most once a second).
class AnalyticsLog final : public IAnalytics {
public:
    AnalyticsLog(std::unique_ptr<AnalyticsLineWriter> writer, AnalyticsLogSettings settings);
    // Writes what is still queued, waiting at most the exit deadline.
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    void LogEvent(std::string_view name, AnalyticsParams params) override;
    void MissionStarted(int mission, AnalyticsParams params) override;
    void MissionCompleted(int mission, AnalyticsParams params) override;
    void MissionFailed(int mission, AnalyticsParams params) override;
    void StartLevel(std::string_view level) override;
    void FinishLevel(std::string_view level, std::string_view text) override;
    void FailLevel(std::string_view level, std::string_view text) override;
    bool RewardedAdReady() const override { return _rewardedAdReady; }
    void SetRewardedAdReady(bool ready) { _rewardedAdReady = ready; }

    // True when everything queued before the call is written (or dropped) by `timeout`.
    bool Flush(std::chrono::milliseconds timeout);
    // Stops the writer after the queue; false when it was still busy at `timeout` (it is then left
    // to finish on its own and the rest of the queue may be lost).
    bool Shutdown(std::chrono::milliseconds timeout);
    uint64_t Dropped() const;

private:
    struct Shared;
    void Enqueue(std::string_view event, const AnalyticsParam* first, AnalyticsParams params);

    std::shared_ptr<Shared> _shared;
    std::thread _thread;
    std::chrono::milliseconds _exitDeadline;
    bool _rewardedAdReady;
};

// One analytics line, newline included: time in UTC with milliseconds, the session, the event and
// its parameters (integers bare, floats always with a point or exponent, texts quoted).
std::string FormatAnalyticsLine(std::chrono::system_clock::time_point time, std::string_view session,
                                std::string_view event, AnalyticsParams params);
// The same over an array (the writer's decoded reports).
std::string FormatAnalyticsLine(std::chrono::system_clock::time_point time, std::string_view session,
                                std::string_view event, const AnalyticsParam* params, size_t count);

// 16 hex digits: drawn from the seed when there is one, so seeded runs repeat, otherwise random.
std::string MakeAnalyticsSessionId(std::optional<uint64_t> seed);

// What an analytics file holds. A last line without its newline was torn by a crash and is
// skipped, as is any line that is not a JSON object.
struct AnalyticsLines {
    std::vector<nlohmann::json> records;
    int skipped = 0;
    bool tornLastLine = false;
    std::string problem;  // why the file could not be read; empty otherwise (also when missing)
};
AnalyticsLines ReadAnalyticsLines(const std::filesystem::path& file);

}  // namespace shoal
