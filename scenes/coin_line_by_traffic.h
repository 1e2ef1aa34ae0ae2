#pragma once
// The rich coin line: when its group wakes on the road, its coins move across to run beside the
// nearest vehicle the line would pass, so that the coins that pay best are the ones a rider
// takes with a car at the elbow. With no vehicle in reach the line stays where it landed.
#include "engine/behaviour.h"

class CoinLineByTraffic : public engine::Behaviour {
public:
    TILT_TYPE(CoinLineByTraffic)

    float length = 75.0f;   // units of road the coins cover ahead of the group's origin
    float reach = 60.0f;    // further ahead than the coins that a vehicle still counts
    float beside = 2.3f;    // from a vehicle's centre line to the coins, towards the road's middle
    float maxShift = 6.0f;  // the farthest the coins move across
    float roadHalf = 8.5f;  // the coins stay this close to the road's centre

    void start() override;
};
