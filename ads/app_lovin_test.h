#pragma once
// A test panel for the AppLovin SDK: each button writes a line and calls the SDK.
#include "engine/behaviour.h"
#include "engine/object.h"

class AppLovinTest : public engine::Behaviour {
public:
    TILT_TYPE(AppLovinTest)

    void awake() override;

    void InitializeAppLovin();
    void PreLoadInterstitial();
    void HasInterstetial();
    void ShowInterstetial();
    void ShowRewardedInterstetial();
};
