#pragma once
// Tweens of values and objects. (Being filled in.)
namespace engine {

class World;

class TweenSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem();
    void update();

private:
    World& world_;
};

}  // namespace engine
