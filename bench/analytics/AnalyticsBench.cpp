// What a burst of analytics reports costs the game thread: 10,000 reports queued while the writer
// thread formats and writes them to a real analytics.jsonl behind it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/IAnalytics.h"
#include "services/GameEvents.h"

namespace {

namespace fs = std::filesystem;
constexpr int kBurst = 10000;

fs::path BenchFile() {
    const fs::path dir = fs::temp_directory_path() / ("shoal-bench-analytics-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / "analytics.jsonl";
}

std::unique_ptr<shoal::AnalyticsLog> MakeLog(const fs::path& file) {
    shoal::AnalyticsLogSettings settings;
    settings.sessionId = shoal::MakeAnalyticsSessionId(1);
    return std::make_unique<shoal::AnalyticsLog>(std::make_unique<shoal::AnalyticsFile>(file), settings);
}

// The sink itself: a report with a text and an integer, as rvClicked has. One log for the whole
// run, as in the game: its queue buffers are already there when a burst comes.
void BM_SinkBurst(benchmark::State& state) {
    const fs::path file = BenchFile();
    auto log = MakeLog(file);
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            log->LogEvent("rvClicked", {{"location", "revive"}, {"adReady", 1}});
        }
        state.PauseTiming();
        log->Flush(std::chrono::seconds(10));  // the writer's work, not the game thread's
        state.ResumeTiming();
    }
    if (log->Dropped() != 0) state.SkipWithError("reports dropped");
    state.counters["reports"] = kBurst;
    log.reset();
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_SinkBurst)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(100);

// The first burst of a run: the queue's pages are touched for the first time.
void BM_SinkFirstBurst(benchmark::State& state) {
    const fs::path file = BenchFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto log = MakeLog(file);
        state.ResumeTiming();
        for (int i = 0; i < kBurst; ++i) {
            log->LogEvent("rvClicked", {{"location", "revive"}, {"adReady", 1}});
        }
        state.PauseTiming();
        if (log->Dropped() != 0) state.SkipWithError("reports dropped");
        log.reset();
        state.ResumeTiming();
    }
    state.counters["reports"] = kBurst;
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_SinkFirstBurst)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(100);

// The same through the facade, which also asks the sink for its ad readiness.
void BM_FacadeBurst(benchmark::State& state) {
    const fs::path file = BenchFile();
    shoal::AnalyticsLog& log = shoal::AnalyticsSlot::emplace<shoal::AnalyticsLog>(
        std::make_unique<shoal::AnalyticsFile>(file), shoal::AnalyticsLogSettings{"bench"});
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) shoal::GameEvents::TrackRvClicked("revive");
        state.PauseTiming();
        log.Flush(std::chrono::seconds(10));
        state.ResumeTiming();
    }
    if (log.Dropped() != 0) state.SkipWithError("reports dropped");
    state.counters["reports"] = kBurst;
    shoal::AnalyticsSlot::reset();
    fs::remove_all(file.parent_path());
}
BENCHMARK(BM_FacadeBurst)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    shoal::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
