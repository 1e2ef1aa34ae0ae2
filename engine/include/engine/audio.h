#pragma once
// Clips, sources and the listener. (Being filled in.)
namespace engine {

class World;

class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();
    void update(float unscaledDt);

private:
    World& world_;
};

}  // namespace engine
