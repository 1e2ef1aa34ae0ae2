#pragma once
// The settings of the (simulated) Chartboost SDK: the Android app identifier and app
// signature it registers with. The ad settings document fills them; the SDK reads them when
// it initialises. The signature is a secret: it is never written to the log.
#include <string>

class ChartboostSettings {
public:
    static const std::string& getAndroidAppId() { return androidAppId(); }
    static void setAndroidAppId(const std::string& id) { androidAppId() = id; }
    static const std::string& getAndroidAppSignature() { return androidAppSignature(); }
    static void setAndroidAppSignature(const std::string& signature) {
        androidAppSignature() = signature;
    }
    // Back to the empty settings of a new process (tests and tools).
    static void reset() {
        androidAppId().clear();
        androidAppSignature().clear();
    }

private:
    static std::string& androidAppId() {
        static std::string value;
        return value;
    }
    static std::string& androidAppSignature() {
        static std::string value;
        return value;
    }
};
