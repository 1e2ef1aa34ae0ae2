#pragma once
// The stack of modal screen layers, and the time scale as holds.
//
// A layer is a screen that goes over what is already up and owns the player's input while it
// is on top: a dialogue, a panel, a level's pause or fail screen, a rating prompt, an ad. Put a
// ModalLayer on the layer's root object (engine/modal_layer.h); it is on the stack while that
// object is shown, from the moment it is shown until it is hidden or destroyed, in any order.
//
// Input (see ui.h for the focus): only the topmost layer takes pointer presses, keys, gamepad
// buttons and the focus. Screen elements outside it catch nothing, its buttons are the only
// ones the focus goes among, and Back (Escape, a gamepad's B) clicks its cancel button or
// raises its onCancel, never the scene's back. After the screen elements have had the frame,
// every other reader of the input sees no press and no pointer release (held keys and key
// releases still reach them, so nothing stays held); behaviours of the top layer that read the
// input themselves read it through input(). The window's F-keys (overlay, fullscreen) stay.
//
// Time: the game runs at the lowest of its own scale (World::setTimeScale, 1 unless a tool
// changes it) and the holds: each open layer's timeScaleHold, and plain holds for what slows
// the game without a screen of its own. Closing a layer or releasing a hold removes only that
// hold, so whatever is left decides; with nothing held the game runs at its own scale.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"

namespace engine {

class Button;
class GameObject;
class ModalLayer;
class World;

class LayerStack {
public:
    explicit LayerStack(World& world);
    ~LayerStack();
    LayerStack(const LayerStack&) = delete;
    LayerStack& operator=(const LayerStack&) = delete;

    // [Layers] Bottom first; only open layers (shown, enabled) are on it. The stack follows the
    // drawing order: by the sort order of the layers' roots, then the order they opened in.
    const std::vector<ModalLayer*>& layers() const { return layers_; }
    bool empty() const { return layers_.empty(); }
    ModalLayer* top() const { return layers_.empty() ? nullptr : layers_.back(); }
    // Whether an object takes the player's input now: no layer is open, or it lies in the top
    // layer.
    bool reaches(const GameObject& object) const;
    // The frame's input for a reader: as the screen elements left it for a reader in the top
    // layer, else what the world's input shows (see the top).
    const Input& input(const GameObject& reader) const;

    // [Time] Holds not tied to a layer (an ad on screen). A hold keeps the game at `scale` or
    // slower until released; ids are never reused, releasing an unknown id does nothing.
    using HoldId = std::uint64_t;
    HoldId hold(float scale, std::string who);
    void release(HoldId id);
    // The game's own scale, under the holds.
    float baseTimeScale() const { return base_; }
    void setBaseTimeScale(float scale);
    // The lowest of the base and every hold: what the world runs at.
    float timeScale() const;
    // Who holds the clock now, for the dump and the log: "name=scale" each, bottom first.
    std::vector<std::string> holders() const;

    // [Engine side]
    void push(ModalLayer& layer);
    void remove(ModalLayer& layer);
    void holdChanged();
    // The screen elements have had this frame's input: everything else sees what the top
    // layer leaves to it.
    void claimForTop(Input& in);

private:
    struct Hold {
        HoldId id;
        float scale;
        std::string who;
    };
    void apply();

    World& world_;
    std::vector<ModalLayer*> layers_;
    std::vector<Hold> holds_;
    HoldId nextHold_ = 1;
    float base_ = 1.0f;
    Input topInput_;  // this frame's input as the top layer's readers see it
};

}  // namespace engine
