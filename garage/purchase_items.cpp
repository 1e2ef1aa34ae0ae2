/*
 * Sells nitrous and magnet units through 3D buttons, in two halves: press() gives the sound and
 * the pushed-in look, release() does the buying or leaves the menu. update() feeds both from the
 * pointer, and ClickButton runs them in a row for keys and gamepads. Stock lives in the store and
 * is read afresh for each purchase. Coins go through balance() and deduct(), which must pick the
 * same source.
 */
#include "garage/purchase_items.h"

#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/layer_stack.h"
#include "engine/world.h"
#include "garage/garage_store.h"
#include "garage/view_tap.h"
#include "ride/ride_helpers.h"
#include "common/button_sound_controller.h"
#include "run_ui/total_coins.h"
#include "common/store_keys.h"

using ride::setShown;

PurchaseItems::PurchaseItems() {
    operation("ClickButton", &PurchaseItems::ClickButton);
}

void PurchaseItems::start() {
    showNitrous();
    showMagnets();
}

void PurchaseItems::update() {
    const engine::Input& in = world().layers().input(gameObject());
    // A whole tap within one frame (a quick click): its press came first, and a key left
    // pushed in by it would stay so until the next tap.
    if (in.pointerDown() && in.pointerUp() && !in.pointerHeld()) {
        if (std::optional<std::string> name = hitAt(in.pointerPosition())) ClickButton(*name);
        return;
    }
    if (in.pointerUp()) {
        // All three buttons are restored wherever the pointer is let go, since it may have slid
        // off the one it pressed. What happens next depends on the object under the release point,
        // not on the one pressed.
        setTexture(BuyNitrousRender, BuyNitrousTexture, 0);
        setTexture(BuyMagnetRender, BuyMagnetTexture, 0);
        setTexture(BackRender, BackTexture, 0);
        if (std::optional<std::string> name = hitAt(in.pointerPosition())) {
            hitObjName = *name;
            if (!release(*name)) return;
        }
    }
    // Handled after the release, so when one tap ends and another begins in the same frame, the
    // new button stays pushed in.
    if (in.pointerDown())
        if (std::optional<std::string> name = hitAt(in.pointerPosition())) press(*name);
}

void PurchaseItems::ClickButton(std::string name) {
    press(name);
    setTexture(BuyNitrousRender, BuyNitrousTexture, 0);
    setTexture(BuyMagnetRender, BuyMagnetTexture, 0);
    setTexture(BackRender, BackTexture, 0);
    hitObjName = name;
    // The result only tells update() whether to go on with its frame, so it is not needed here.
    release(name);
}

std::optional<std::string> PurchaseItems::hitAt(glm::vec2 point) const {
    return garage::tappedName(world(), gameObject(), Cam.get(), point);
}

void PurchaseItems::press(const std::string& name) {
    if (name == "BuyNitrous") {
        garage::playClick();
        setTexture(BuyNitrousRender, BuyNitrousTexture, 1);
    } else if (name == "BackBtn") {
        setTexture(BackRender, BackTexture, 1);
    } else if (name == "BuyMagnet") {
        garage::playClick();
        setTexture(BuyMagnetRender, BuyMagnetTexture, 1);
    }
}

bool PurchaseItems::release(const std::string& name) {
    engine::PlayerPrefs& prefs = world().prefs();
    if (name == "BuyNitrous") {
        // At the default cost, 200 coins and a stock of 99 give 0 coins and 100 units; the next
        // attempt stops at the stock test if the balance suffices. A short balance falls through
        // and returns true.
        if (balance() >= NitrousCost) {
            const int stock = prefs.getInt(keys::NitrousCount);
            // Full, or past full in a damaged store: nothing more to sell.
            if (stock >= kMaxNitrous) return false;
            prefs.setInt(keys::NitrousCount, stock + 1);
            showNitrous();
            deduct(NitrousCost);
        }
    } else if (name == "BackBtn") {
        setShown(mainmenu, true);
        setShown(Storemenu, false);
    } else if (name == "BuyMagnet") {
        engine::Log::line("hit Obj");
        const int stock = prefs.getInt(keys::MagnetCount);
        // A stock of 3 may still grow to 4, while 4 sells nothing and costs nothing.
        if (balance() >= MagnetCost && stock <= kMaxMagnets - 1) {
            engine::Log::line("Magnet activated");
            prefs.setInt(keys::MagnetCount, stock + 1);
            deduct(MagnetCost);
            showMagnets();
        }
    }
    return true;
}

void PurchaseItems::showNitrous() {
    if (engine::TextMesh* t = NitrousCountTxt.get())
        t->text = std::to_string(world().prefs().getInt(keys::NitrousCount));
}

void PurchaseItems::showMagnets() {
    const int stock = world().prefs().getInt(keys::MagnetCount);
    // A count outside 0 to 4 leaves the marks as they are.
    if (stock < 0 || stock > kMaxMagnets) return;
    const engine::Ref<engine::GameObject>* marks[] = {&MagnetPower1, &MagnetPower2, &MagnetPower3,
                                                      &MagnetPower4};
    // Marks count from 1 and the array from 0: a stock of 2 shows the first two marks and hides
    // the others.
    for (int k = 1; k <= kMaxMagnets; ++k) setShown(*marks[k - 1], stock >= k);
}

void PurchaseItems::setTexture(const engine::Ref<engine::MeshRenderer>& r, const Textures& t,
                               int index) {
    // The index is not checked, so it must be 0 or 1.
    if (engine::MeshRenderer* m = r.get()) m->material().texture = t[index];
}

int PurchaseItems::balance() const {
    // The TotalCoins instance is asked first when there is one; the stored balance serves only
    // without it.
    if (const TotalCoins* keeper = TotalCoins::staticInstance.get()) return keeper->getCoinCount();
    return world().prefs().getInt(keys::TotalCoins);
}

void PurchaseItems::deduct(int coins) {
    // Follows the same choice as balance(), so the coins leave the place that was checked. Without
    // an instance the cost is widened before it is negated, as negating the lowest int would
    // overflow.
    if (TotalCoins* keeper = TotalCoins::staticInstance.get())
        keeper->deductCoins(coins);
    else
        TotalCoins::addToBalance(world().prefs(), -static_cast<long long>(coins));
}
