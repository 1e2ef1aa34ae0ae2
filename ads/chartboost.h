#pragma once
// The (simulated) Chartboost SDK's own component. One lives per process, on an object that
// survives scene changes; it initialises the SDK when it wakes, once the orchestrator allows
// it. A second one that wakes while the first lives destroys its own object.
#include "engine/behaviour.h"
#include "engine/object.h"

class Chartboost : public engine::Behaviour {
public:
    TILT_TYPE(Chartboost)

    static inline engine::Ref<Chartboost> instance;

    void awake() override;

    // Makes a fresh component now on a new object, dropping the one there was (the
    // orchestrator's start-up: the SDK initialises with the settings of this moment).
    static Chartboost& createAnew();

    static void resetStaticState() { instance = nullptr; }
};
