#include "ads/interstitial_overlay.h"

#include <cmath>

#include "ads/ad_network_simulation.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/modal_layer.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "common/scene_kit.h"
#include "common/screen_layers.h"

namespace {

using scenes::element;
using scenes::image;

constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.07f, 0.97f};
constexpr glm::vec4 kCard{0.10f, 0.13f, 0.22f, 1.0f};
constexpr glm::vec4 kCloseFace{0.78f, 0.2f, 0.2f, 1.0f};

engine::ScreenText* text(engine::GameObject& o, std::string s, float fontSize, glm::vec4 colour) {
    return scenes::text(o, std::move(s), fontSize, engine::TextAlignment::MiddleCenter, colour);
}

}  // namespace

bool InterstitialOverlay::closable() const {
    return AdNetworkSimulation::showing() && AdNetworkSimulation::secondsLeft() <= 1e-6;
}

void InterstitialOverlay::update() {
    follow();
}

void InterstitialOverlay::lateUpdate() {
    follow();
}

void InterstitialOverlay::onDestroy() {
    releaseSounds();
}

void InterstitialOverlay::follow() {
    const bool showing = AdNetworkSimulation::showing().has_value();
    if (showing && !isUp()) {
        build();
        holdSounds();
    } else if (!showing && isUp()) {
        tearDown();
        releaseSounds();
    }
    if (!isUp()) return;
    const double left = AdNetworkSimulation::secondsLeft();
    const bool canClose = closable();
    if (engine::GameObject* close = closeControl_.get()) close->setActive(canClose);
    if (engine::ScreenText* t = countdown_.get()) {
        const int seconds = static_cast<int>(std::ceil(left - 1e-6));
        if (canClose)
            t->text = "Esc, Enter or B closes the ad";
        else if (AdNetworkSimulation::closesItself())
            t->text = "Ad closes in " + std::to_string(seconds);
        else
            t->text = "You can close the ad in " + std::to_string(seconds);
    }
}

void InterstitialOverlay::build() {
    engine::World& w = world();
    const auto network = AdNetworkSimulation::showing();
    const std::string name = network ? std::string(toString(*network)) : std::string();

    // A root of its own, made when the ad goes up: it is the newest screen root and on the
    // interstitial layer, so it lies above every scene canvas and dialogue.
    engine::GameObject* root = w.createObject(kRootName);
    root->dontDestroyOnLoad();
    auto* rect = root->addComponent<engine::RectTransform>();
    rect->stretch();
    rect->sortOrder = layers::Interstitial;
    image(*root, kBackdrop);
    // The top layer from now on: no press, key or gamepad button reaches what lies under it,
    // before its close control shows as after.
    root->addComponent<engine::ModalLayer>();
    root_ = root;

    engine::GameObject* card =
        element(w, *root, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 420.0f});
    image(*card, kCard)->raycastTarget = false;
    text(*element(w, *card, "Caption", {0.5f, 0.0f}, {0.0f, 36.0f}, {700.0f, 40.0f}),
         "ADVERTISEMENT", 26.0f, scenes::kDim);
    text(*element(w, *card, "Network", {0.5f, 0.5f}, {0.0f, -20.0f}, {700.0f, 110.0f}), name, 84.0f,
         scenes::kGold);
    text(*element(w, *card, "Kind", {0.5f, 0.5f}, {0.0f, 70.0f}, {700.0f, 40.0f}),
         "interstitial (simulated network)", 26.0f, scenes::kInk);
    engine::GameObject* countdown =
        element(w, *card, "Countdown", {0.5f, 1.0f}, {0.0f, -36.0f}, {700.0f, 40.0f});
    countdown_ = text(*countdown, "", 28.0f, scenes::kInk);

    engine::GameObject* close =
        element(w, *root, "Close", {1.0f, 0.0f}, {-24.0f, 24.0f}, {200.0f, 72.0f});
    image(*close, kCloseFace);
    auto* button = close->addComponent<engine::Button>();
    // Escape, Enter or a gamepad's A or B, once it shows.
    button->isDefault = button->isCancel = true;
    text(*element(w, *close, "Label", {0.5f, 0.5f}, {}, {200.0f, 72.0f}), "CLOSE  X", 30.0f,
         scenes::kInk);
    closeClick_ = button->onClick.subscribe([] { AdNetworkSimulation::close(); });
    close->setActive(false);
    closeControl_ = close;
}

void InterstitialOverlay::tearDown() {
    closeClick_.reset();
    if (engine::GameObject* root = root_.get()) {
        root->setActive(false);  // off the layer stack at once
        world().destroy(root);
    }
    root_.reset();
    closeControl_.reset();
    countdown_.reset();
}

void InterstitialOverlay::holdSounds() {
    // Every sound that plays now waits where it is; the ones the game had paused itself stay
    // as they were and are not touched on the way out.
    for (engine::AudioSource* source : world().findObjectsOfType<engine::AudioSource>()) {
        if (!source->isPlaying()) continue;
        source->pause();
        held_.emplace_back(source);
    }
}

void InterstitialOverlay::releaseSounds() {
    for (const auto& ref : held_)
        if (engine::AudioSource* source = ref.get()) source->unPause();
    held_.clear();
}
