// The frames while an ad settings document of about 1 MB is downloaded and read: the transfer,
// the parse and the check run on a worker thread, so no frame waits for them; applying the
// result and renaming the cache file are left to the frame. Counters: worst_frame_ms, the
// longest world step of the whole download (wall time); worst_frame_cpu_ms, the most processor
// time the main thread spent in one step; apply_frame_cpu_ms, that of the step that applied
// the document. For comparison, the old way: the same document read on the main thread inside
// one frame (BM_AdsReadDocumentInOneFrame).
//
// Figures on the development container (Debian 12, 15 cores shared with other builds, load
// 25-40, RelWithDebInfo): worst frame 0.4 ms processor time (10-16 ms wall, the rest waiting
// for a core: an empty step shows the same stalls there), applying step 0.3 ms; read in one
// frame 27-31 ms. Polling the transfer on the main thread cost up to 5 ms in the step where
// the body arrived.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "ads/ad_initializer.h"
#include "ads/ad_server_address.h"
#include "ads/advertisement_handler.h"
#include "ads_documents.h"
#include "engine/behaviour.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "common/vexa_settings.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"

namespace {

class DownloadHost : public engine::Behaviour {
public:
    TILT_TYPE(DownloadHost)
    void start() override {
        startCoroutine(AdvertisementHandler::GetInstance().LoadAdvertisementSettingsOnline());
    }
};

// The main thread's own processor time: on a busy machine a step's wall time also holds the
// time the thread waited for a core.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void freshProcess() {
    AdvertisementHandler::discardInstance();
    VEXASettings::discardInstance();
    AdInitializer::resetStaticState();
}

void BM_AdsDownloadWorstFrame(benchmark::State& state) {
    const std::string document = largestAdsDocument();
    LocalHttpServer server;
    server.serve("/advertisement_settings/com.pembrook.tiltride.xml", 200, document);
    server.start();
    double worst = 0, worstCpu = 0, applyFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempDir data;
        engine::paths::setPersistentDataDir(data.path().string());
        freshProcess();
        setAdServerOverride(server.base());
        auto world = std::make_unique<engine::World>();
        AdvertisementHandler::GetInstance();  // the cached document, read at start-up
        world->createObject("AdsHost")->addComponent<DownloadHost>();
        state.ResumeTiming();
        // Frames as fast as they come, until the download has ended and been applied.
        while (!AdInitializer::initialized) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMs();
            world->step(1.0f / 60.0f);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            const double cpu = threadCpuMs() - cpuStart;
            worst = std::max(worst, took.count());
            worstCpu = std::max(worstCpu, cpu);
            if (AdInitializer::initialized) applyFrame = std::max(applyFrame, cpu);
        }
        state.PauseTiming();
        if (AdvertisementHandler::GetInstance().AdEvents.size() < 1000)
            state.SkipWithError("the document was not applied");
        world.reset();
        freshProcess();
        setAdServerOverride("");
        engine::paths::setPersistentDataDir("");
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
    state.counters["apply_frame_cpu_ms"] = applyFrame;
}

void BM_AdsReadDocumentInOneFrame(benchmark::State& state) {
    const std::string document = largestAdsDocument();
    TempDir data;
    engine::paths::setPersistentDataDir(data.path().string());
    freshProcess();
    engine::World world;
    AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
    for (auto _ : state) benchmark::DoNotOptimize(handler.ReadFileFromXMLData(document));
    freshProcess();
    engine::paths::setPersistentDataDir("");
}

}  // namespace

BENCHMARK(BM_AdsDownloadWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AdsReadDocumentInOneFrame)->Unit(benchmark::kMillisecond);
