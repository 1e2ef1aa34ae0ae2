#pragma once
// The coin keeper of the menu and shop screens: shows the banked balance ("TotalCoins" in the
// progress store) and adds or deducts coins there. The garage and the shop reach the keeper of
// their screen through staticInstance. The store is the truth; totalCoins is only the balance
// as last read.
#include "engine/behaviour.h"
#include "engine/prefs.h"
#include "engine/object.h"
#include "engine/text_mesh.h"

class TotalCoins : public engine::Behaviour {
public:
    TILT_TYPE(TotalCoins)
    TotalCoins();

    // The most recently started keeper.
    static inline engine::Ref<TotalCoins> staticInstance;

    // [Scene-set]
    engine::Ref<engine::TextMesh> coinsTxt;  // the balance as plain decimal digits
    // Key G adds 1000 coins: a developer's shortcut, on in development builds only.
#ifdef NDEBUG
    bool developerShortcut = false;
#else
    bool developerShortcut = true;
#endif

    // [Run state]
    int totalCoins = 0;

    void start() override;
    void update() override;

    // [Operations]
    int getCoinCount() const;
    void AddCoins(int coins);
    // Does not check the balance: the callers decide whether the player can pay.
    void deductCoins(int coins);
    void UpdateCoins();
    // Erases every entry of the progress store (every setting and record, not only coins).
    void ClearCoins();

    // Adds `coins` (negative to deduct) to the stored balance. A balance beyond the 32-bit range
    // the store holds stops at the end of it instead of wrapping round to the other sign. Every
    // writer of the balance goes through here: the keeper and the end-of-run tallies.
    static void addToBalance(engine::PlayerPrefs& prefs, long long coins);
};
