#pragma once
// The ad orchestrator: once per process it has the ad settings loaded, starts the (simulated)
// ad network SDKs and analytics, and makes the update-dialogue decision. At each ad event its
// class-level show operations ask the settings which network to try, keep the minimum delay
// between two ads on game time, show the network's ad and, when that network has none ready,
// walk the failure stack to the next one up to a failure limit.
//
// The game does not call the show operations directly: its parts announce moments on the
// game-moments channel, and the orchestrator maps each moment to its show operation.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/advertisement_event_type.h"
#include "ads/advertisement_type.h"
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/object.h"
#include "common/brand.h"

enum class GameMoment;

class AdInitializer : public engine::Behaviour {
public:
    TILT_TYPE(AdInitializer)

    AdInitializer();

    // [Class-level state; it lasts for the process]
    static inline engine::Ref<AdInitializer> intance;  // the orchestrator that started last
    static inline bool initialized = false;            // true once the SDKs were initialised
    static inline bool AllowedChartboostInitialization = false;
    static inline bool ShouldShowUpdateDialogue = false;
    static inline float UpdateDialogueVersion = 0;
    static inline std::string UpdateDialogueText;
    static inline std::int32_t UpdateDialogueSkipCount = 0;
    // Set at start-up when the update invitation is due in this launch; the main menu clears
    // it when it shows the invitation.
    static inline bool WillShowUpdateDialogueOnMainMenu = false;
    static inline std::int32_t TotalFailuresToTest = 10;
    static inline std::int32_t CurrentFailureIndex = 0;
    static inline Brand ApplicationUploadBrand;  // the brand in effect
    static inline float AD_SHOW_DELAY = 0;
    static inline float LastTime = -1;  // game time of the last attempt past the delay
    // Where the moments the rating prompt counts go ("GameStart", "GameFail", ...): the app
    // shell's rating system fills it in, at the point of each moment's ad.
    static inline std::function<void(const std::string&)> RatingEventDidOccur;

    // [Per-object identifiers, filled by InitializeIds]
    std::string FLURRY_API_ANDROID, FLURRY_API_IOS, UNITY_ADS, UNITY_PROJECT_ID, adUnitId,
        adUnitIdIntestetial;

    // Takes the game-moments channel over and adds the simulated SDKs and the ad's screen.
    // Start-up, once per process: creates the settings holder (which applies the cached
    // document) and runs the download on this object. Every start takes over `intance`.
    void awake() override;
    void start() override;

    // Called by the download routine when it ends.
    static void AdFileDidLoaded();
    void InitializeIds();
    static void InitializeIdsStatic();
    void LoadAds();
    static void LoadAdsStatic();

    // The brand whose lowercased name equals the lowercased text, in brand number order;
    // brand 12 when none does.
    static Brand FindApplicationUploadBrandNameWithString(const std::string& text);

    // [Ad events] The show operations, one per ad event, with their rating and analytics
    // events.
    static void ShowGameStartedAdd();
    static void ShowStartButtonPressAdd();
    static void ShowSelectionScreenEntredAd();
    static void ShowGamePlayStartAdd();
    static void ShowGamePausedAdd();
    static void ShowGameCompleteScreenAdd();
    static void ShowGameFaillScreenAdd();
    static void ShowBackToMainMenuScreenAdd();
    static void ShowMainMenuExitDialogueAdd();
    static void ShowGameplayExitDialogueAdd();
    static void StoreSceneEntred();
    // The per-object twins, for callers that reach the orchestrator by operation name.
    void ShowStartButtonPressAddNonStatic() { ShowStartButtonPressAdd(); }
    void ShowGamePlayStartAddNonStatic() { ShowGamePlayStartAdd(); }
    void ShowGamePausedAddNonStatic() { ShowGamePausedAdd(); }
    void ShowGameCompleteScreenAddNonStatic() { ShowGameCompleteScreenAdd(); }
    void ShowGameFaillScreenAddNonStatic() { ShowGameFaillScreenAdd(); }
    void ShowBackToMainMenuScreenAddNonStatic() { ShowBackToMainMenuScreenAdd(); }
    void ShowSelectionScreenEntredAdNonStatic() { ShowSelectionScreenEntredAd(); }
    void ShowGameStartedAddNonStatic() { ShowGameStartedAdd(); }

    // The show operation of a game moment (none for moments without an ad event).
    static void onGameMoment(GameMoment moment);

    static void ShowAdWithEventType(AdvertisementEventType eventType);
    static void ShowAdWithAdEvent(AdvertisementType network);
    static void ShowAdWithAdEventUnconditionally(AdvertisementType network);

    // [Failure chain]
    static bool IncrementAndTestFailure();
    static AdvertisementType FindNextAdEventToShowOnAdEventFailure(AdvertisementType failed);
    static void ShowAdOnAdFailure(AdvertisementType failed);

    // [Networks]
    static void ShowAdmobIntestetial();
    static void ShowChartboost();
    static void ShowUnityAds();
    static void ShowAppLovinInterstetial();
    static void ShowAdColonyInterstetial();
    static void ShowVungleAd();
    void CreateInterstitial();
    static void RequestInterstetial();
    void CacheChartboost(const std::string& location);
    static void ShowCBMoreApps();

    // [Shows nothing] The rewarded video reports at once that it was not watched; banners
    // and StartGamePlay do nothing.
    static void ShowUnityAdIncentivized(const std::function<void(bool)>& onVideoPlayed);
    static void ShowUnityAdIncentivized() {}
    static void ShowBannerView() {}
    static void HideBannerView() {}
    void ShowBannerViewNonStatic() {}
    void HideBannerViewNonStatic() {}
    static void StartGamePlay() {}

    // [Analytics] Sends the event with " v " and the app's version after its name.
    static void LogFlurryEvent(const std::string& text);

    // [Links] Each opens its page through the platform's opener.
    static void MoreAppsButtonPress();
    static void RateUsButtonPress();
    static void PrivacyPolicyButtonPress();
    static void FBButtonClick();
    static void TwitterButtonClick();
    static void GPlusButtonClick();
    // The page of a brand's developer account; empty for a number outside 0 to 20.
    static std::string developerPageOf(Brand brand);

    static std::string GetbundleIdentifier();
    static std::string GetbundleVersion();
    static std::string GetproductName();

    // [Record, for the state dump] The ad attempts of this process (those past the delay
    // and the fallbacks), newest last, at most kAttemptsKept of them.
    struct Attempt {
        std::string event;  // the ad event, or "fallback" for a failure-chain step
        AdvertisementType network = AdvertisementType::NONE;
        double gameTime = 0;
        bool shown = false;  // the network put an ad on screen
    };
    static constexpr std::size_t kAttemptsKept = 64;
    static const std::vector<Attempt>& attempts();
    static int attemptsMade();  // all of them, also those no longer kept
    static int adsShown();
    // The ad event last raised and the failures its chain counted.
    static std::optional<AdvertisementEventType> lastEvent();

    // Back to the state of a new process (tests and tools).
    static void resetStaticState();

private:
    static void recordAttempt(AdvertisementType network, bool shown);
    static inline engine::Subscription moments_;
};
