#pragma once
// The Vungle adapter: starts the (simulated) Vungle SDK and shows a video ad. The SDK keeps
// its own cache: it loads an ad as soon as it starts, and the next one when an ad closes or
// a request comes back empty.
#include <string>

// What a play call asks the SDK for.
struct VunglePlayOptions {
    bool incentivized = false;
    std::string userName;
    int orientation = 0;
};

class VungleAdHandler {
public:
    using PlayOptions = VunglePlayOptions;
    static inline PlayOptions LastPlayOptions;  // of the last play call

    // The placeholder passed as the third platform's identifier.
    static constexpr const char* kThirdPlatformPlaceholder = "vungleTest";

    static void Initialize();
    static void InitializeHandlers();
    static bool HasCachedAd();
    static void ShowVideoAd();
    static void ShowVideoAdIncentivized();
    static void ShowVideoAdCustomized();

    // [SDK events]
    static void onAdStartedEvent();
    static void onAdFinishedEvent(double watchedSeconds, double totalSeconds,
                                  bool callToActionClicked, bool completedView);
    static void onAdPlayableEvent(bool playable);
    static void onLogEvent(const std::string& text);

    static void resetStaticState();

private:
    static void play(const PlayOptions& options);
    static inline bool playable_ = false;
};
