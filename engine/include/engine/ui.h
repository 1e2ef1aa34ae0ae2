#pragma once
// Screen elements. (Being filled in.)
namespace engine {

class World;

class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();
    // Hands the frame's pointer events to buttons.
    void update();

private:
    World& world_;
};

}  // namespace engine
