#pragma once
// The ad orchestrator's start-up and the class-level state the ad settings read and write.
// This is the part the ad settings need: the start-up that creates the settings holder and
// runs the download, the brand lookup, the update-dialogue values, and the load-finished
// notification. The ad events, the SDKs and the failure chain come with the orchestrator
// proper.
#include <cstdint>
#include <string>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "shell/brand.h"

class AdInitializer : public engine::Behaviour {
public:
    TILT_TYPE(AdInitializer)

    // [Class-level state; it lasts for the process]
    static inline engine::Ref<AdInitializer> intance;  // the orchestrator that started last
    static inline bool initialized = false;            // true once the SDKs were initialised
    static inline bool ShouldShowUpdateDialogue = false;
    static inline float UpdateDialogueVersion = 0;
    static inline std::string UpdateDialogueText;
    static inline std::int32_t UpdateDialogueSkipCount = 0;
    // Set at start-up when the update invitation is due in this launch; the main menu clears
    // it when it shows the invitation.
    static inline bool WillShowUpdateDialogueOnMainMenu = false;
    static inline Brand ApplicationUploadBrand;  // the brand in effect
    static inline float AD_SHOW_DELAY = 0;

    // Start-up, once per process: creates the settings holder (which applies the cached
    // document) and runs the download on this object.
    void start() override;

    // Called by the download routine when it ends.
    static void AdFileDidLoaded();
    static void InitializeIdsStatic();
    static void LoadAdsStatic();

    // The brand whose lowercased name equals the lowercased text, in brand number order;
    // brand 12 when none does.
    static Brand FindApplicationUploadBrandNameWithString(const std::string& text);

    // The show operations the game calls at its ad events; they show nothing until the
    // orchestrator proper arrives.
    static void ShowGameFaillScreenAdd() {}
    static void ShowGamePausedAdd() {}
    static void ShowBackToMainMenuScreenAdd() {}

    // The link buttons: each opens its page through the platform's opener.
    static void MoreAppsButtonPress();
    static void RateUsButtonPress();
    static void PrivacyPolicyButtonPress();
    static void FBButtonClick();
    static void TwitterButtonClick();
    static void GPlusButtonClick();

    // Back to the state of a new process (tests and tools).
    static void resetStaticState();
};
