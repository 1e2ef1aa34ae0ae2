/*
 * Raises ad events by hand and puts what came of them into words. RaiseEvent reads AdInitializer's
 * counters before and after the call, takes the difference as this press's doing and keeps the
 * sentence in outcome_. update copies that sentence, the delay state and the latest attempts to
 * the screen. The ad state itself is held in static members of AdInitializer and
 * AdNetworkSimulation, not in the panel.
 */
#include "scenes/ads_test_panel.h"

#include <cstdio>
#include <string>

#include "ads/ad_initializer.h"
#include "ads/ad_network_simulation.h"
#include "ads/advertisement_event.h"
#include "ads/advertisement_handler.h"
#include "ads/advertisement_event_type.h"
#include "ads/advertisement_type.h"
#include "common/scene_names.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

// Why the settings drew no network for the event: none given, or its skip count.
std::string whyNone(AdvertisementEventType type) {
    // The handler may not exist yet; the null case falls through to the last reason. The first
    // entry for the event that names networks decides, so later duplicates are not looked at.
    const AdvertisementHandler* handler = AdvertisementHandler::existingInstance();
    if (handler)
        for (const AdvertisementEvent& e : handler->AdEvents)
            if (e.DefinedName == type && !e.Advertisements.empty())
                return e.SkipCount > 0
                           ? "its skip count of " + std::to_string(e.SkipCount) + " held this one"
                           : "every network it names drew none";
    return "the ad settings give this event no networks";
}

}  // namespace

AdsTestPanel::AdsTestPanel() {
    // These strings are the names the buttons in buildAdsTestScene send, so a rename has to be
    // made in both places.
    operation("RaiseEvent", &AdsTestPanel::RaiseEvent);
    operation("CloseAd", &AdsTestPanel::CloseAd);
    operation("BackToMenu", &AdsTestPanel::BackToMenu);
    operation("EndDelay", &AdsTestPanel::EndDelay);
}

void AdsTestPanel::RaiseEvent(int event) {
    // Rejects 0 and the count itself before the cast to the enum: valid events run from 1 to the
    // count less one.
    if (event < 1 || event >= kAdvertisementEventTypeCount) return;
    const auto type = static_cast<AdvertisementEventType>(event);
    // Both values are read before the call, which can change them. With 7 attempts before and 9
    // after, this press made 2.
    const std::size_t before = static_cast<std::size_t>(AdInitializer::attemptsMade());
    const double delayBefore = AdInitializer::delayLeft();
    AdInitializer::ShowAdWithEventType(type);
    const AdvertisementType drawn = AdInitializer::lastDrawn();
    const std::size_t made = static_cast<std::size_t>(AdInitializer::attemptsMade()) - before;

    std::string out = std::string(toString(type)) + ": ";
    // Tested before made == 0, because an event that drew no network may make no attempt either
    // and would then read as held by the delay.
    if (drawn == AdvertisementType::NONE) {
        out += "no network drawn (" + whyNone(type) + ")";
    } else if (made == 0) {
        out += "drew " + std::string(toString(drawn)) + ", held by the delay (" +
               seconds(delayBefore) + " left)";
    } else {
        // The attempts this press made, the drawn network's first, then its fallbacks.
        const auto& attempts = AdInitializer::attempts();
        // Picks out this press's entries at the end of the list: with 12 entries and 2 made, it
        // starts at 10. A list no longer than made starts at 0, so the unsigned subtraction cannot
        // wrap.
        const std::size_t from = attempts.size() > made ? attempts.size() - made : 0;
        out += "drew " + std::string(toString(drawn));
        for (std::size_t i = from; i < attempts.size(); ++i) {
            const AdInitializer::Attempt& a = attempts[i];
            // The drawn network is already written, so the first attempt adds just its result;
            // each fallback is named, giving "drew X: failed, then Y: SHOWN".
            out += i == from ? ": " : ", then " + std::string(toString(a.network)) + ": ";
            out += a.shown ? "SHOWN" : "failed";
        }
        // A last attempt that failed means the chain ended without an ad, so the failure count is
        // added. The empty check guards back().
        if (!attempts.empty() && !attempts.back().shown)
            out += " (" + std::to_string(AdInitializer::CurrentFailureIndex) + " of " +
                   std::to_string(AdInitializer::TotalFailuresToTest) + " failures)";
    }
    outcome_ = out;
    engine::Log::line("Ad test: ", out);
}

void AdsTestPanel::CloseAd() {
    AdNetworkSimulation::close();
}

void AdsTestPanel::EndDelay() {
    // Moves the last show back by the whole delay and a small margin: at 100 s with a delay of 30
    // s it becomes 69.95, so 30.05 s have passed.
    AdInitializer::LastTime =
        static_cast<float>(world().time().time) - AdInitializer::AD_SHOW_DELAY - 0.05f;
    engine::Log::line("Ad test: the delay is ended by hand");
}

void AdsTestPanel::BackToMenu() {
    AdNetworkSimulation::close();
    world().loadScene(scene_names::kMainMenu);
}

void AdsTestPanel::update() {
    // Back (Escape, gamepad B) goes to the menu, but not the press that closed an ad.
    const bool adUp = AdNetworkSimulation::showing().has_value();
    // Needs two frames without an ad. If a press closes the ad before this update, adUp is already
    // false but adWasUp_ is still true, so that press is ignored and the next one leaves.
    if (!adUp && !adWasUp_ && world().input().backPressed()) {
        BackToMenu();
        return;
    }
    // Stored after the test above, which needs the value of the previous frame.
    adWasUp_ = adUp;
    if (engine::ScreenText* s = Status.get()) {
        const auto showing = AdNetworkSimulation::showing();
        const double left = AdInitializer::delayLeft();
        s->text = std::string(AdInitializer::initialized ? "" : "SDKs not started yet; ") +
                  "delay " + seconds(AdInitializer::AD_SHOW_DELAY) + ", " +
                  (left > 0 ? seconds(left) + " left" : "open") + "  |  " +
                  std::to_string(AdInitializer::adsShown()) + " shown of " +
                  std::to_string(AdInitializer::attemptsMade()) + " attempts  |  on screen: " +
                  (showing ? std::string(toString(*showing)) + " (" +
                                 seconds(AdNetworkSimulation::secondsLeft()) + ")"
                           : std::string("none"));
    }
    if (engine::ScreenText* o = Outcome.get())
        o->text = outcome_.empty() ? "Press an event to raise it." : outcome_;
    const auto& attempts = AdInitializer::attempts();
    for (std::size_t i = 0; i < History.size(); ++i) {
        engine::ScreenText* line = History[i].get();
        if (!line) continue;
        if (i >= attempts.size()) {
            line->text.clear();
            continue;
        }
        const AdInitializer::Attempt& a = attempts[attempts.size() - 1 - i];
        line->text = seconds(a.gameTime) + "   " + a.event + "   " +
                     std::string(toString(a.network)) + "   " + (a.shown ? "shown" : "failed");
    }
}
