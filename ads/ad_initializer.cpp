/*
 * Decides when an ad may appear, which network gets the try and what follows when that network has
 * nothing ready. Once the settings are loaded, AdFileDidLoaded reads the identifiers and then sets
 * up the networks with them, in that order. A game moment becomes an ad event, a network is drawn
 * for it, the delay is checked, and the network's show method either shows its ad or passes the
 * event along FailureStack. That chain is a recursion between the show methods and
 * failAndFallBack, bounded by CurrentFailureIndex, which is reset for each event. The delay clock,
 * the failure count and the attempt record are static, so they are shared by every orchestrator
 * object.
 */
#include "ads/ad_initializer.h"

#include "ads/masked_identifier.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include "ads/ad_colony_ad_handler.h"
#include "ads/ad_network_simulation.h"
#include "ads/advertisement_handler.h"
#include "ads/app_lovin_manifest_editor.h"
#include "ads/chartboost.h"
#include "ads/chartboost_settings.h"
#include "ads/constants.h"
#include "ads/flurry_analytics.h"
#include "ads/interstitial_overlay.h"
#include "ads/vungle_ad_handler.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "common/game_moments.h"
#include "common/store_keys.h"
#include "common/vexa_gameplay_settings.h"
#include "common/vexa_settings.h"

namespace {

using A = AdvertisementType;
using E = AdvertisementEventType;

constexpr const char* kSessionEvent = "GameplayStart Session";
constexpr const char* kDefaultLocation = "Default";

// The pages behind the link buttons (configuration of the title).
constexpr const char* kStoreDetailsAddress = "https://play.google.com/store/apps/details?id=";
constexpr const char* kDeveloperPageAddress = "https://play.google.com/store/apps/developer?id=";
constexpr const char* kPrivacyPolicyAddress = "https://pembrook.games/privacy-policy";
constexpr const char* kFacebookAddress = "https://www.facebook.com/pembrookgames";
constexpr const char* kTwitterAddress = "https://twitter.com/pembrookgames";
constexpr const char* kGooglePlusAddress = "https://plus.google.com/+pembrookgames";

// What the show operations did, kept for inspection. The counters made and shown cover every
// attempt since the last reset, while the attempts list is trimmed to the newest kAttemptsKept
// entries, so its size can be smaller than made.
struct Record {
    std::vector<AdInitializer::Attempt> attempts;
    int made = 0;
    int shown = 0;
    std::optional<AdvertisementEventType> lastEvent;
    AdvertisementType lastDrawn = AdvertisementType::NONE;
    bool inChain = false;  // the attempts that follow are fallbacks of the event's chain
};

// The record is built on first use, so code running during static initialisation can reach it too.
Record& record() {
    static Record value;
    return value;
}

// Folds only the ASCII letters A to Z, whatever the locale; other bytes, such as those of accented
// UTF-8 letters, stay as they are and must match exactly.
std::string lowercase(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// Letters, digits and the few marks a store query may carry as they are; anything else is
// escaped, so a value can never add a parameter or leave the query.
std::string queryValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned because std::isalnum is undefined for negative values other
    // than EOF, and because the shift below must give an index from 0 to 15.
    for (unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            // The high half of the byte comes first, then the low half: a space, 0x20, becomes %20
            // and an ampersand, 0x26, becomes %26.
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

// Where the identifiers go when no orchestrator object has started (tools and tests that run
// the download on their own): the class-level start-up still runs.
AdInitializer& detached() {
    static AdInitializer value;
    return value;
}

// Without a world the time is 0, so the delay check and the attempt record still work in tools
// that run no scene.
double gameTime() {
    engine::World* world = engine::World::tryGet();
    return world ? world->time().time : 0.0;
}

// The hook is optional; while nobody has set it, the event is dropped.
void tellRatingSystem(const std::string& eventName) {
    if (AdInitializer::RatingEventDidOccur) AdInitializer::RatingEventDidOccur(eventName);
}

SimulatedAdNetwork& sdk(A type) {
    return AdNetworkSimulation::network(type);
}

// True when the network's ad is the one on screen now.
bool onScreen(A type) {
    // Asked right after a show call, so that the record tells what reached the screen and not
    // merely what was requested.
    return AdNetworkSimulation::showing() == type;
}

// What a network does once its failure has been counted: the next network of the chain, or
// the limit line. True when the chain went on.
bool failAndFallBack(A failed) {
    // ShowAdOnAdFailure runs the next network's show method, which may fail and come back here, so
    // the rest of the chain has finished before this returns. True means only that another network
    // was tried, not that an ad appeared; ask AdNetworkSimulation::showing() for that.
    if (AdInitializer::IncrementAndTestFailure()) {
        AdInitializer::ShowAdOnAdFailure(failed);
        return true;
    }
    engine::Log::line("Reached Failure Limit, NO AD SHOWN");
    return false;
}

}  // namespace

// The registered names are plain strings that the compiler does not compare with the methods, so
// renaming a method leaves its old name registered.
AdInitializer::AdInitializer() {
    operation("ShowStartButtonPressAddNonStatic", &AdInitializer::ShowStartButtonPressAddNonStatic);
    operation("ShowGamePlayStartAddNonStatic", &AdInitializer::ShowGamePlayStartAddNonStatic);
    operation("ShowGamePausedAddNonStatic", &AdInitializer::ShowGamePausedAddNonStatic);
    operation("ShowGameCompleteScreenAddNonStatic",
              &AdInitializer::ShowGameCompleteScreenAddNonStatic);
    operation("ShowGameFaillScreenAddNonStatic", &AdInitializer::ShowGameFaillScreenAddNonStatic);
    operation("ShowBackToMainMenuScreenAddNonStatic",
              &AdInitializer::ShowBackToMainMenuScreenAddNonStatic);
    operation("ShowSelectionScreenEntredAdNonStatic",
              &AdInitializer::ShowSelectionScreenEntredAdNonStatic);
    operation("ShowGameStartedAddNonStatic", &AdInitializer::ShowGameStartedAddNonStatic);
    operation("ShowBannerViewNonStatic", &AdInitializer::ShowBannerViewNonStatic);
    operation("HideBannerViewNonStatic", &AdInitializer::HideBannerViewNonStatic);
    operation("CreateInterstitial", &AdInitializer::CreateInterstitial);
    operation("CacheChartboost", &AdInitializer::CacheChartboost);
}

// [Start-up] ---------------------------------------------------------------------------------

void AdInitializer::awake() {
    // The simulated SDKs and the ad's screen move on with the orchestrator's object, which
    // outlives every scene. They are added as it wakes, before the first scene is built, so
    // the ad's screen sees each frame's input before any scene behaviour does.
    if (!gameObject().getComponent<AdNetworkSimulation>())
        gameObject().addComponent<AdNetworkSimulation>();
    if (!gameObject().getComponent<InterstitialOverlay>())
        gameObject().addComponent<InterstitialOverlay>();
    // The moments reach the show operations from now on, also those the first scene's starts
    // announce; a later orchestrator takes the channel over, so each moment is one ad event.
    moments_ = moments::channel().subscribe(&AdInitializer::onGameMoment);
}

void AdInitializer::start() {
    // The newest orchestrator becomes the target of the static steps even when the ads are already
    // set up. Only the settings load below is limited to one run by the initialized flag, which
    // LoadAds sets.
    intance = this;
    if (initialized) return;
    // A failure while reading the brand or starting the load is logged and goes no further, so the
    // object's start completes without ads.
    try {
        ApplicationUploadBrand = VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
        AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
        engine::Log::line("Tryng Onlien File Read");
        startCoroutine(handler.LoadAdvertisementSettingsOnline());
        engine::Log::line("Ads Are Initialized ", initialized ? "True" : "False");
    } catch (const std::exception& e) {
        engine::Log::line("Error Initializing Ads");
        engine::Log::line(e.what());
    }
}

void AdInitializer::AdFileDidLoaded() {
    // The identifiers must be in place first: LoadAds passes them to the networks and skips those
    // whose identifier is empty.
    InitializeIdsStatic();
    engine::Log::line("All Ad Ids Are Initialized");
    LoadAdsStatic();
    engine::Log::line("All Ads Are Instantiated");
}

void AdInitializer::InitializeIdsStatic() {
    // LoadAdsStatic picks its object by the same rule, so the identifiers are read back from the
    // object they were written to, provided intance does not change between the two steps.
    if (AdInitializer* self = intance.get()) {
        self->InitializeIds();
        return;
    }
    detached().InitializeIds();
}

void AdInitializer::InitializeIds() {
    FLURRY_API_ANDROID = VEXASettings::getFLURRY_API_ANDROID();
    FLURRY_API_IOS = VEXASettings::getFLURRY_API_IOS();
    AD_SHOW_DELAY = VEXASettings::getAD_SHOW_DELAY();
    engine::Log::line("Delay in Ads", AD_SHOW_DELAY);
    UNITY_ADS = VEXASettings::getUNITY_ADS_ANDROID();
    UNITY_PROJECT_ID = VEXASettings::getUNITY_PROJECT_ID_ANDROID();
    adUnitId = VEXASettings::getAD_UNIT_ID_ANDROID();
    adUnitIdIntestetial = VEXASettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID();
    ApplicationUploadBrand = VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
    // The AdColony adapter takes its identifiers from Constants, not from this object, so they
    // have to be written before ConfigureAds runs in LoadAds.
    Constants::AppID = VEXASettings::getADCOLONY_APP_ID_ANDROID();
    Constants::InterstitialZoneID = VEXASettings::getADCOLONY_APP_ZONE_ID_ANDROID();
    engine::Log::line("InterstitialZoneID ID ", ads::maskedForLog(Constants::InterstitialZoneID));
}

void AdInitializer::LoadAdsStatic() {
    if (AdInitializer* self = intance.get()) {
        self->LoadAds();
        return;
    }
    detached().LoadAds();
}

// The guard against a second run is in start(), not here. Each call advances the skip counter of
// the update dialogue, creates the Chartboost component anew and issues the loads again.
void AdInitializer::LoadAds() {
    engine::World& world = engine::World::get();
    engine::PlayerPrefs& prefs = world.prefs();

    // 1. The registrations. The lines say that an identifier is set, never what it is, as the
    // dump does.
    using ads::maskedForLog;
    engine::Log::line("Register Flurry Android ID  With ", maskedForLog(FLURRY_API_ANDROID));
    engine::Log::line("Register Unity Ads ID  With ", maskedForLog(UNITY_ADS));
    engine::Log::line("Register Admob Banner ID  With ", maskedForLog(adUnitId));
    engine::Log::line("Register Admob Interstetial ID  With ", maskedForLog(adUnitIdIntestetial));
    engine::Log::line("Register Chartboost App ID  With ",
                      maskedForLog(ChartboostSettings::getAndroidAppId()));
    engine::Log::line("Register Chartboost App Signature  With ",
                      maskedForLog(ChartboostSettings::getAndroidAppSignature()));

    // 2.
    initialized = true;

    // 3. The update dialogue: due after its skip count of launches, and only for a newer
    // live version.
    std::int32_t saved = prefs.getInt(keys::UpdateDialogueSkip);
    // With a skip count of 3, three launches raise the saved value from 0 to 3 and show nothing;
    // the fourth finds 3, stores 0 again and lets the dialogue through to the version check. A
    // skip count of 0 bypasses the counting, so each launch goes straight to that check.
    if (ShouldShowUpdateDialogue && UpdateDialogueSkipCount != 0) {
        if (saved < UpdateDialogueSkipCount) {
            ++saved;
            ShouldShowUpdateDialogue = false;
        } else {
            saved = 0;
        }
        // Saved before the versions are compared, so the count also starts over on a launch where
        // the live version turns out not to be newer.
        prefs.setInt(keys::UpdateDialogueSkip, saved);
    }
    const std::string versionText = VEXASettings::getBUNDLE_VERSION();
    float current = 0;
    const auto [end, ec] =
        std::from_chars(versionText.data(), versionText.data() + versionText.size(), current);
    // The number has to use up the whole text. For "1.2.3" the parser reads 1.2 and stops at the
    // second dot, so end falls short and the version is refused; empty text gives an error code
    // and leaves current at 0.
    if (ec != std::errc() || end != versionText.data() + versionText.size()) {
        // A version that is not a decimal number cannot be compared: no dialogue rather than
        // one on every launch.
        engine::Log::line("App version \"", versionText, "\" is not a number; no update dialogue");
        ShouldShowUpdateDialogue = false;
    }
    // Strictly greater, so an app already at the live version sees no dialogue. The comparison is
    // between decimal numbers: 1.10 equals 1.1 and therefore ranks below 1.9.
    if (ShouldShowUpdateDialogue) ShouldShowUpdateDialogue = UpdateDialogueVersion > current;
    WillShowUpdateDialogueOnMainMenu = ShouldShowUpdateDialogue;
    engine::Log::line(
        "Final Show Update Dialogue Values | ", WillShowUpdateDialogueOnMainMenu ? "True" : "False",
        " | ", UpdateDialogueVersion, " | ", UpdateDialogueText, " | ", UpdateDialogueSkipCount);
    engine::Log::line("Current Version ", current);
    engine::Log::line("Latest Live Version ", UpdateDialogueVersion, " SavedSkipCount ", saved);

    // 4, 5. Chartboost: a fresh SDK component, allowed to initialise now; the more-apps page,
    // the in-play ad and an interstitial are cached, and a new interstitial after each one.
    AllowedChartboostInitialization = true;
    Chartboost::createAnew();
    engine::Log::line("I am Caching Chartboost");
    AdNetworkSimulation::load(A::Chartboost);
    // The handler looks the orchestrator up when the ad closes instead of capturing this one, so
    // it follows a later orchestrator and does nothing once none is left.
    sdk(A::Chartboost).onClosed = [] {
        if (AdInitializer* self = intance.get()) self->CacheChartboost(kDefaultLocation);
    };

    // 6. AppLovin, with the brand's key; the next interstitial loads after each one.
    SimulatedAdNetwork& appLovin = sdk(A::AppLovin);
    // The key is handed over before hasSdkKey is asked; with no key the network is neither
    // initialised nor loaded, and its turns go to the failure chain unless it reports a ready ad.
    appLovin.setSdkKey(AppLovinManifestEditor::GetSelectedBrandAppLovinID());
    if (appLovin.hasSdkKey()) {
        appLovin.initialize();
        AdNetworkSimulation::load(A::AppLovin);
        appLovin.onClosed = [] { AdNetworkSimulation::load(A::AppLovin); };
    } else {
        engine::Log::line("AppLovin not initialised: no SDK key");
    }

    // 7.
    AdColonyAdHandler::InitializeAdColony();
    AdColonyAdHandler::ConfigureAds();
    VungleAdHandler::Initialize();

    // The Unity ads SDK keeps an ad loaded on its own: again after each one and after an empty
    // answer.
    SimulatedAdNetwork& unity = sdk(A::UnityAd);
    // Without an identifier nothing is subscribed or loaded. Otherwise both handlers are set
    // before the first load, so that even its failure leads to another try.
    if (!UNITY_ADS.empty()) {
        unity.initialize();
        unity.onClosed = [] { AdNetworkSimulation::load(A::UnityAd); };
        unity.onLoadFailed = [] { AdNetworkSimulation::load(A::UnityAd); };
        AdNetworkSimulation::load(A::UnityAd);
    }

    // 8, 9.
    world.platform().setKeepScreenOn(true);
    FlurryAnalytics::startSession(FLURRY_API_ANDROID);

    // 10 to 12.
    engine::Log::line("Adinitializer Initialized ", initialized ? "True" : "False");
    engine::Log::line("Initializing Ads");
    engine::Log::line("Registring unity analytics with ", ads::maskedForLog(UNITY_PROJECT_ID));
    CreateInterstitial();
    engine::Log::line("Requesting Banner");
    const std::int32_t totalLevels = VEXAGameplaySettings::getTotalNoOfLevels();
    engine::Log::line("Total Levels ", totalLevels);
    prefs.setInt(keys::TotalLevels, totalLevels);
}

// Ignores ASCII case and returns the first brand that matches. Text that matches no brand,
// including empty text if no brand has an empty name, gives Brand(12) and not an invalid brand, so
// callers cannot tell a miss from that brand.
Brand AdInitializer::FindApplicationUploadBrandNameWithString(const std::string& text) {
    const std::string wanted = lowercase(text);
    for (int i = 0; i < Brand::Count; ++i)
        if (lowercase(Brand(i).name()) == wanted) return Brand(i);
    return Brand(12);
}

// [Ad events] --------------------------------------------------------------------------------

void AdInitializer::onGameMoment(GameMoment moment) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a moment added later.
    switch (moment) {
        case GameMoment::GameStarted:
            return ShowGameStartedAdd();
        case GameMoment::StartButtonPress:
            return ShowStartButtonPressAdd();
        case GameMoment::SelectionScreenEntered:
            return ShowSelectionScreenEntredAd();
        case GameMoment::GamePlayStart:
            return ShowGamePlayStartAdd();
        case GameMoment::GamePaused:
            return ShowGamePausedAdd();
        case GameMoment::GameComplete:
            return ShowGameCompleteScreenAdd();
        case GameMoment::GameFail:
            return ShowGameFaillScreenAdd();
        case GameMoment::BackToMainMenu:
            return ShowBackToMainMenuScreenAdd();
        case GameMoment::MainMenuExitDialogue:
            return ShowMainMenuExitDialogueAdd();
        case GameMoment::GameplayExitDialogue:
            return ShowGameplayExitDialogueAdd();
        case GameMoment::StoreSceneEntered:
            return StoreSceneEntred();
        case GameMoment::NewBestScore:
            return;  // no ad event: the rating prompt counts it itself
    }
}

void AdInitializer::ShowGameStartedAdd() {
    ShowAdWithEventType(E::GameStart);
}

void AdInitializer::ShowStartButtonPressAdd() {
    ShowAdWithEventType(E::PlayButtonPress);
    // The rating hook is told whether or not an ad was shown; the delay holds back only the ad.
    // The same goes for the other moments that call it.
    tellRatingSystem("StartButtonPress");
}

void AdInitializer::ShowSelectionScreenEntredAd() {
    ShowAdWithEventType(E::SelectionScene);
}

void AdInitializer::ShowGamePlayStartAdd() {
    tellRatingSystem("GameStart");
    engine::World* world = engine::World::tryGet();
    // Without a world the level is reported as 0.
    const std::int32_t level = world ? world->prefs().getInt(keys::SelectedLevel) : 0;
    LogFlurryEvent("GamePlay Start " + std::to_string(level));
    ShowAdWithEventType(E::GameplayStart);
    // The running session is ended before a new one begins, so replaying a level starts the timing
    // afresh instead of stretching the previous session. Going back to the main menu ends it
    // without starting another.
    FlurryAnalytics::endTimedEvent(kSessionEvent);
    FlurryAnalytics::logTimedEvent(kSessionEvent);
}

void AdInitializer::ShowGamePausedAdd() {
    ShowAdWithEventType(E::GamePause);
}

void AdInitializer::ShowGameCompleteScreenAdd() {
    tellRatingSystem("GameComplete");
    ShowAdWithEventType(E::GameComplete);
}

void AdInitializer::ShowGameFaillScreenAdd() {
    tellRatingSystem("GameFail");
    ShowAdWithEventType(E::GameFail);
}

void AdInitializer::ShowBackToMainMenuScreenAdd() {
    ShowAdWithEventType(E::GameplayHome);
    FlurryAnalytics::endTimedEvent(kSessionEvent);
}

void AdInitializer::ShowMainMenuExitDialogueAdd() {
    ShowAdWithEventType(E::MainMenuExitDialogue);
    tellRatingSystem("MainMenuExit");
}

void AdInitializer::ShowGameplayExitDialogueAdd() {
    ShowAdWithEventType(E::GameplayExitDialogue);
    tellRatingSystem("GameplayExit");
}

void AdInitializer::StoreSceneEntred() {
    // Entering the store is only counted in the analytics; no network is drawn for it.
    LogFlurryEvent("Store Scene");
}

void AdInitializer::ShowAdWithEventType(AdvertisementEventType eventType) {
    // Each event starts with a full allowance of failures, whatever the previous chain used up.
    CurrentFailureIndex = 0;
    record().lastEvent = eventType;
    // Cleared so that the first attempt is recorded under the event's own name; ShowAdOnAdFailure
    // sets it again for the attempts that follow.
    record().inChain = false;
    LogFlurryEvent(std::string(toString(eventType)));
    const A network = AdvertisementHandler::GetInstance().GetAdTypeToShowAtAdEvent(eventType);
    // Stored before the delay is checked, so lastDrawn can name a network that was never tried for
    // this event.
    record().lastDrawn = network;
    ShowAdWithAdEvent(network);
}

void AdInitializer::ShowAdWithAdEvent(AdvertisementType network) {
    // A draw of NONE skips the check and leaves the clock alone, so an event without an ad does
    // not push the next ad back.
    if (network != A::NONE) {
        engine::Log::line("showing any add");
        const float now = static_cast<float>(gameTime());
        // A LastTime of -1 means no ad call has passed yet, and the wait is then counted from game
        // time 0. With a delay of 30, an event at 20 seconds is refused with 10 to go; one at 31
        // passes, and the next has to come after 61.
        const float elapsed = LastTime == -1 ? now : now - LastTime;
        // Equality is refused as well, so even with a delay of 0 a second event at the same game
        // time gets no ad.
        if (elapsed <= AD_SHOW_DELAY) {
            engine::Log::line("Cannot Show Ad This Time. Please Wait ", AD_SHOW_DELAY - elapsed,
                              " (s)");
            return;
        }
        // The clock restarts when the try is allowed, not when an ad appears: a chain in which
        // every network fails uses up the delay too.
        LastTime = now;
        engine::Log::line("Time Difference Between Last Ad Call is ", elapsed, " AD_SHOW_DELAY ",
                          AD_SHOW_DELAY);
    }
    ShowAdWithAdEventUnconditionally(network);
}

// The failure chain enters here and not through ShowAdWithAdEvent, because LastTime has just been
// set to the current time and the delay check would refuse every fallback.
void AdInitializer::ShowAdWithAdEventUnconditionally(AdvertisementType network) {
    switch (network) {
        case A::Admob:
            return ShowAdmobIntestetial();
        case A::Chartboost:
            return ShowChartboost();
        case A::UnityAd:
            return ShowUnityAds();
        case A::AppLovin:
            return ShowAppLovinInterstetial();
        case A::AdColony:
            return ShowAdColonyInterstetial();
        case A::Vungle:
            return ShowVungleAd();
        case A::NONE:
            return;
    }
}

// [Failure chain] ----------------------------------------------------------------------------

bool AdInitializer::IncrementAndTestFailure() {
    ++CurrentFailureIndex;
    engine::Log::line("Ads Failed Till Now ", CurrentFailureIndex);
    // With a limit of 10, the first nine failures let the chain go on and the tenth ends it, so a
    // chain makes at most ten attempts.
    return CurrentFailureIndex < TotalFailuresToTest;
}

AdvertisementType AdInitializer::FindNextAdEventToShowOnAdEventFailure(AdvertisementType failed) {
    // The stack is walked as a ring. With Chartboost, UnityAd and Vungle in it, a UnityAd failure
    // leads to Vungle and a Vungle failure back to Chartboost; the ring has no end of its own, so
    // the failure limit is what stops it.
    const std::vector<A>& stack = AdvertisementHandler::GetInstance().FailureStack;
    const auto at = std::find(stack.begin(), stack.end(), failed);
    // A network outside the stack hands over to Vungle. If Vungle is outside it as well, as with
    // an empty stack, Vungle follows itself until the limit is reached.
    if (at == stack.end()) return A::Vungle;
    if (at + 1 == stack.end()) return stack.front();
    // The search finds the first occurrence, so a network listed twice always hands over to the
    // one after its first place.
    return *(at + 1);
}

void AdInitializer::ShowAdOnAdFailure(AdvertisementType failed) {
    const A next = FindNextAdEventToShowOnAdEventFailure(failed);
    engine::Log::line("Next Ad To Show After Failure of ", failed, " is ", next);
    // Set before the next network runs, since its show method records the attempt itself.
    record().inChain = true;
    ShowAdWithAdEventUnconditionally(next);
}

// [Networks] ---------------------------------------------------------------------------------

void AdInitializer::recordAttempt(AdvertisementType network, bool shown) {
    Record& r = record();
    Attempt attempt;
    // Fallbacks are not filed under the event that began the chain; the first attempt before them
    // in the list carries its name. With no event so far, the label is "none".
    attempt.event = r.inChain     ? "fallback"
                    : r.lastEvent ? std::string(toString(*r.lastEvent))
                                  : std::string("none");
    attempt.network = network;
    attempt.gameTime = gameTime();
    attempt.shown = shown;
    ++r.made;
    if (shown) ++r.shown;
    r.attempts.push_back(std::move(attempt));
    // One entry is added per call, so removing the single oldest one is enough to hold the limit.
    if (r.attempts.size() > kAttemptsKept) r.attempts.erase(r.attempts.begin());
}

void AdInitializer::ShowAdmobIntestetial() {
    // The interstitial is only ever requested: the AdMob network never has one to show.
    RequestInterstetial();
    // Recorded before the chain goes on, because the next network records its own attempt inside
    // that call; the list thus keeps the order of the tries. The other show methods do the same.
    recordAttempt(A::Admob, false);
    failAndFallBack(A::Admob);
}

void AdInitializer::ShowChartboost() {
    // Only a network that is not ready enters the chain. A ready one whose ad does not reach the
    // screen is recorded as not shown, and the event ends there.
    if (sdk(A::Chartboost).isReady()) {
        AdNetworkSimulation::show(A::Chartboost);
        recordAttempt(A::Chartboost, onScreen(A::Chartboost));
        return;
    }
    recordAttempt(A::Chartboost, false);
    // The reload is requested before the fallback, so it does not wait for the rest of the chain
    // to run.
    AdNetworkSimulation::load(A::Chartboost);
    engine::Log::line("I am Caching Chartboost");
    failAndFallBack(A::Chartboost);
}

void AdInitializer::ShowUnityAds() {
    try {
        engine::Log::line("Trying To Show Unity Ads");
        if (sdk(A::UnityAd).isReady()) {
            engine::Log::line("Showing Unity Ads");
            AdNetworkSimulation::show(A::UnityAd);
            recordAttempt(A::UnityAd, onScreen(A::UnityAd));
            return;
        }
        recordAttempt(A::UnityAd, false);
        // AppLovin is tried as well after the fallback chain, but not over an ad the chain has
        // just put on screen: that second try could only fail and start a second chain.
        if (failAndFallBack(A::UnityAd) && !AdNetworkSimulation::showing()) {
            engine::Log::line("Unity Ad Failed, Showing AppLovin Interstetial");
            // This extra try continues the same failure count. If the chain stopped at a limit of
            // 10, another AppLovin failure makes it 11 and ends at once instead of starting a new
            // round.
            ShowAppLovinInterstetial();
        }
    } catch (const std::exception& e) {
        // The SDK's errors end this attempt and nothing else.
        engine::Log::line("Unity Ads: ", e.what());
    }
}

void AdInitializer::ShowAppLovinInterstetial() {
    if (sdk(A::AppLovin).isReady()) {
        engine::Log::line("Has Interstitial");
        AdNetworkSimulation::show(A::AppLovin);
        recordAttempt(A::AppLovin, onScreen(A::AppLovin));
        // The next ad is requested straight after the show, in addition to the request made by the
        // onClosed handler from LoadAds.
        AdNetworkSimulation::load(A::AppLovin);
        return;
    }
    recordAttempt(A::AppLovin, false);
    // The load comes after the whole nested chain has returned, and is left out when this failure
    // reached the limit.
    if (failAndFallBack(A::AppLovin)) AdNetworkSimulation::load(A::AppLovin);
}

void AdInitializer::ShowAdColonyInterstetial() {
    // The check matters because PlayAd with an empty slot sends a request and shows nothing, which
    // would count as a try without moving on to another network.
    if (AdColonyAdHandler::HasPreloadedInter()) {
        AdColonyAdHandler::PlayAd();
        recordAttempt(A::AdColony, onScreen(A::AdColony));
        return;
    }
    recordAttempt(A::AdColony, false);
    failAndFallBack(A::AdColony);
}

void AdInitializer::ShowVungleAd() {
    // Vungle is also where networks outside FailureStack end up, so this method can run for events
    // that never drew it.
    if (VungleAdHandler::HasCachedAd()) {
        VungleAdHandler::ShowVideoAd();
        recordAttempt(A::Vungle, onScreen(A::Vungle));
        return;
    }
    recordAttempt(A::Vungle, false);
    failAndFallBack(A::Vungle);
}

void AdInitializer::CreateInterstitial() {
    engine::Log::line("Creating Admob Interstetial");
    RequestInterstetial();
}

void AdInitializer::RequestInterstetial() {
    // Nothing but the log line happens here, which is why ShowAdmobIntestetial always records a
    // failure and moves on.
    engine::Log::line("Requesting Admob Interstetial");
}

void AdInitializer::CacheChartboost(const std::string& location) {
    engine::Log::line("I am Caching Chartboost");
    (void)location;  // the simulated SDK has one location
    AdNetworkSimulation::load(A::Chartboost);
}

void AdInitializer::ShowCBMoreApps() {
    engine::Log::line("Showing Chartboost more apps");
}

void AdInitializer::ShowUnityAdIncentivized(const std::function<void(bool)>& onVideoPlayed) {
    // The answer is an immediate false, given before this call returns, so a caller that rewards
    // only on true grants nothing. An empty callback is allowed.
    if (onVideoPlayed) onVideoPlayed(false);
}

// [Analytics] --------------------------------------------------------------------------------

void AdInitializer::LogFlurryEvent(const std::string& text) {
    engine::Log::line("Trying to Log Flurry Event ", text);
    // The app version becomes part of the event name: level 3 in version 1.2 is logged as
    // "GamePlay Start 3 v 1.2". A refused event leaves only a line in the log and is not tried
    // again.
    if (!FlurryAnalytics::logEvent(text + " v " + VEXASettings::getBUNDLE_VERSION()))
        engine::Log::line("Loging Flurry");
}

// [Links] ------------------------------------------------------------------------------------

namespace {
void open(const std::string& address) {
    // An empty address means there is no page to open, and without a world there is no platform to
    // open it; both end quietly.
    if (address.empty()) return;
    if (engine::World* world = engine::World::tryGet()) world->platform().openURL(address);
}
}  // namespace

std::string AdInitializer::developerPageOf(Brand brand) {
    // An invalid brand gives an empty address, which open ignores, so the more-apps button does
    // nothing while the brand is unknown.
    if (!brand.valid()) return {};
    return kDeveloperPageAddress + queryValue(brand.name());
}

void AdInitializer::MoreAppsButtonPress() {
    open(developerPageOf(ApplicationUploadBrand));
}

void AdInitializer::RateUsButtonPress() {
    // Dots, digits and letters pass through queryValue, so an ordinary package name such as
    // com.example.game arrives unchanged.
    open(kStoreDetailsAddress + queryValue(VEXASettings::getANDROID_PACKAGE()));
}

void AdInitializer::PrivacyPolicyButtonPress() {
    open(kPrivacyPolicyAddress);
}

void AdInitializer::FBButtonClick() {
    open(kFacebookAddress);
}

void AdInitializer::TwitterButtonClick() {
    open(kTwitterAddress);
}

void AdInitializer::GPlusButtonClick() {
    open(kGooglePlusAddress);
}

std::string AdInitializer::GetbundleIdentifier() {
    return VEXASettings::getANDROID_PACKAGE();
}

std::string AdInitializer::GetbundleVersion() {
    return VEXASettings::getBUNDLE_VERSION();
}

std::string AdInitializer::GetproductName() {
    return VEXASettings::getNAME();
}

// [Record and reset] -------------------------------------------------------------------------

const std::vector<AdInitializer::Attempt>& AdInitializer::attempts() {
    // This refers to the live list: the next attempt can move or remove its entries, so copy what
    // has to outlast a show call.
    return record().attempts;
}

int AdInitializer::attemptsMade() {
    return record().made;
}

int AdInitializer::adsShown() {
    return record().shown;
}

std::optional<AdvertisementEventType> AdInitializer::lastEvent() {
    return record().lastEvent;
}

AdvertisementType AdInitializer::lastDrawn() {
    return record().lastDrawn;
}

double AdInitializer::delayLeft() {
    const double now = gameTime();
    // Measured as in ShowAdWithAdEvent: with a delay of 30, a last call at 40 and the time now 55,
    // 15 seconds are left. At exactly 0 an event is still refused, since that check wants more
    // than the delay to have passed.
    const double elapsed = LastTime == -1 ? now : now - LastTime;
    return std::max(0.0, static_cast<double>(AD_SHOW_DELAY) - elapsed);
}

// Puts the static state back to its starting values, here and in the networks' classes, so that
// one run leaves nothing for the next. A static field added to this class needs its line here too.
void AdInitializer::resetStaticState() {
    intance = nullptr;
    initialized = false;
    AllowedChartboostInitialization = false;
    ShouldShowUpdateDialogue = false;
    UpdateDialogueVersion = 0;
    UpdateDialogueText.clear();
    UpdateDialogueSkipCount = 0;
    WillShowUpdateDialogueOnMainMenu = false;
    // The limit goes back to 10 in case the loaded settings changed it.
    TotalFailuresToTest = 10;
    CurrentFailureIndex = 0;
    ApplicationUploadBrand = Brand();
    AD_SHOW_DELAY = 0;
    // -1 is the mark for no ad call yet; a 0 here would read as a call made at time 0.
    LastTime = -1;
    moments_.reset();
    // The record is assigned in place, so a reference obtained from attempts() stays valid and now
    // sees an empty list.
    record() = Record{};
    Chartboost::resetStaticState();
    AdNetworkSimulation::resetStaticState();
    AdColonyAdHandler::resetStaticState();
    VungleAdHandler::resetStaticState();
    FlurryAnalytics::resetStaticState();
    Constants::resetStaticState();
    AppLovinManifestEditor::discardKeys();
}
