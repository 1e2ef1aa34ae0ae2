// Reading an ad settings document (strict XML check, parse and check), which the game does
// on the main thread when the settings holder is created from the cache, and on a worker
// thread for a download. Figures on the development container (Debian 12, 15 cores,
// RelWithDebInfo; before the strict check, in brackets, on a quiet machine):
//   shipped document (2 KB)              ~ 50 us   (22 us)
//   largest accepted download (1 MiB)    ~ 26 ms   (14 ms), with the machine at load 25-40
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ads/ad_settings_content.h"
#include "ads_documents.h"

namespace {

std::string shippedDocument() {
    std::ifstream in(std::string(TILTRIDE_SOURCE_DATA_DIR) +
                     "/VEXAAds/ManualXML/com.pembrook.tiltride.xml");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        pugi::xml_document document;
        std::string why;
        bool ok = AdSettingsContent::parse(text, document, why);
        auto content = AdSettingsContent::read(document, why, text);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(content);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_AdsReadShippedDocument(benchmark::State& state) {
    read(state, shippedDocument());
}
void BM_AdsReadLargestDocument(benchmark::State& state) {
    read(state, largestAdsDocument());
}

}  // namespace

BENCHMARK(BM_AdsReadShippedDocument);
BENCHMARK(BM_AdsReadLargestDocument)->Unit(benchmark::kMillisecond);
