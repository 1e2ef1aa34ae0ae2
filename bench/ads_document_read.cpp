// Reading an ad settings document (parse and check), which the game does synchronously on the
// main thread when the settings holder is created. Figures on the development container
// (Debian 12, 15 cores, RelWithDebInfo):
//   shipped document (2 KB)              ~ 22 us
//   largest accepted download (1 MiB)    ~ 14 ms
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
