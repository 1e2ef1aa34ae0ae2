#pragma once
// A fresh process for the ad settings: its own persistent and shipped data folders, no
// settings instances, a world with a memory-only progress store, and quick download limits.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ads/ad_initializer.h"
#include "ads/ad_network_simulation.h"
#include "ads/ad_network_tuning.h"
#include "ads/ad_server_address.h"
#include "ads/advertisement_handler.h"
#include "ads/chartboost_settings.h"
#include "engine/behaviour.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/vexa_gameplay_settings.h"
#include "common/vexa_settings.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

// Runs the download on its object, as the orchestrator does. The routine ends with the
// load-finished notification, which marks the orchestrator initialised.
class DownloadHost : public engine::Behaviour {
public:
    TILT_TYPE(DownloadHost)
    bool finished() const { return AdInitializer::initialized; }
    void start() override {
        startCoroutine(AdvertisementHandler::GetInstance().LoadAdvertisementSettingsOnline());
    }
};

class AdsFixture : public ::testing::Test {
protected:
    // Without a "VEXA Ids" asset the package name is the default "ANDROID_PACKAGE".
    static constexpr const char* kPackage = "ANDROID_PACKAGE";

    void SetUp() override {
        engine::paths::setPersistentDataDir(dataDir.path().string());
        newProcess();
        engine::HttpOptions quick;
        quick.connectTimeoutMs = 2000;
        quick.totalTimeoutMs = 500;
        quick.maxBodyBytes = 64 * 1024;
        AdvertisementHandler::setDownloadOptions(quick);
        world = std::make_unique<engine::World>();
    }

    void TearDown() override {
        world.reset();  // ends any routine before the holder goes
        newProcess();
        AdvertisementHandler::setDownloadOptions({});
        engine::paths::setPersistentDataDir("");
    }

    // Forgets everything a process holds; the files and the progress store stay.
    static void newProcess() {
        AdvertisementHandler::discardInstance();
        VEXASettings::discardInstance();
        VEXAGameplaySettings::discardInstance();
        AdInitializer::resetStaticState();
        ChartboostSettings::reset();
        AdNetworkTuning::clearFillOverrides();
        AdNetworkSimulation::setClosesItself(true);  // as in a headless run
        setAdServerOverride("");
    }

    std::string cachePath() const { return dataDir.file(std::string(kPackage) + ".xml"); }
    std::string readCache() const { return readWholeFile(cachePath()); }
    void writeCache(const std::string& text) const {
        dataDir.write(std::string(kPackage) + ".xml", text);
    }
    void writeShippedDocument(const std::string& text) const {
        shippedDir.write(std::string("VEXAAds/ManualXML/") + kPackage + ".xml", text);
    }
    void writeVexaIds(const std::string& json) const {
        shippedDir.write(VEXASettings::AssetFile, json);
    }

    // Runs the download through the world loop, a bounded number of frames, letting real
    // time pass between frames for the server. The number of frames it took, or -1.
    int runDownload(int maxFrames = 3000) {
        engine::GameObject* object = world->createObject("AdsHost");
        auto* host = object->addComponent<DownloadHost>();
        for (int frame = 1; frame <= maxFrames; ++frame) {
            world->step(1.0f / 60.0f);
            if (host->finished()) return frame;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }

    AdvertisementHandler& handler() { return AdvertisementHandler::GetInstance(); }

    // A document with one event whose only candidate is `network`, and a delay as marker.
    static std::string markedDocument(const std::string& network, int delay) {
        return "<Root><AdShowDelay Value=\"" + std::to_string(delay) +
               "\"/><Advertisement Name=\"GameFail\"><SkipCount>0</SkipCount>"
               "<AdvertisementType Name=\"" +
               network +
               "\"><Percentage>100</Percentage></AdvertisementType></Advertisement></Root>";
    }

    TempDir dataDir;
    TempDir shippedDir;
    ScopedEnv shippedEnv{"TILTRIDE_SHIPPED_DATA_DIR", shippedDir.path().string()};
    std::unique_ptr<engine::World> world;
};
