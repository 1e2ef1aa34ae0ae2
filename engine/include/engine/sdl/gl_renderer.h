#pragma once
// Draws the world with OpenGL 3.3 core: every enabled camera in depth order (its viewport,
// clear mode and culling layers), the meshes it sees with their materials under the scene's
// directional light, ambient light and distance fog, world-space texts, then the screen
// elements over everything, and the F3 overlay (frame rate, frame and render time, object, draw and
// triangle counts, the run's frame-time figures and peak memory).
//
// Screen elements are laid out on the 1280x720 reference and stretched to the window; text is
// rendered at the pixel size it is shown at, so it stays crisp at any window size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame_stats.h"
#include "engine/procedural_textures.h"
#include "engine/world.h"

namespace engine {

class SdlWindow;

struct RenderStats {
    int objects = 0;    // live objects in the world
    int meshes = 0;     // mesh renderers drawn, over every camera
    int texts = 0;      // texts drawn, world and screen
    int drawCalls = 0;  // GL draw calls of the frame (one for many instances or merged parts)
    std::int64_t triangles = 0;  // triangles submitted, before clipping and culling
    int cameras = 0;             // cameras drawn
};

// What the renderer keeps on the GPU side (the driver's copies): for memory figures and tests.
struct RenderResources {
    int pictures = 0;           // procedural textures uploaded so far
    int textTextures = 0;       // rendered texts kept
    std::size_t textBytes = 0;  // their pixels
    int programs = 0;           // shader programs built so far
};

class GlRenderer final : public FrameRenderer {
public:
    // Needs the window's GL context current. Builds what a first frame of text and panels
    // needs (the screen shaders, the quad, the font); null (with the reason) if the driver
    // refuses them. A missing font is not fatal: it is logged and text is left out.
    // `pictures` are procedural textures made beforehand (makeAllProceduralTextures), uploaded
    // when first drawn or by prepare(); the missing ones are made here when needed.
    static std::unique_ptr<GlRenderer> create(SdlWindow& window, std::string& error,
                                              std::vector<NamedTexture> pictures = {});
    // Pictures that were made on another thread after the renderer started.
    void offerPictures(std::vector<NamedTexture> pictures);
    // Makes one more of the things not needed yet (the world's shaders and meshes, the filled
    // screen shaders, a picture): between frames, so that a later scene does not wait for
    // them. False once everything is made. Anything not made by then is made at its first use.
    bool prepare();
    ~GlRenderer() override;

    void render(World& world) override;

    // The frame last drawn.
    const RenderStats& stats() const;
    // Every frame drawn so far: frame times (from one frame's end to the next), draws and
    // triangles; the overlay shows them.
    FrameStats& frameStats();
    RenderResources resources() const;
    // The overlay toggles with F3.
    bool overlayVisible() const;
    void setOverlayVisible(bool on);
    bool textAvailable() const;
    // A line of the program's own (a replay's speed and pause) shown near the top of
    // every frame over everything else; empty shows none.
    void setBanner(std::string text);

    // The share of the window's width and height the world's views are drawn at (0.5 to 1;
    // other values are brought into that range): below 1 they are drawn into a smaller picture
    // of their own and scaled up to the window, while the views drawn over them (the
    // interface camera's controls) and the screen elements stay at the window's resolution.
    // A software rasteriser's frame is mostly filling pixels, so a frame at 0.5 fills a
    // quarter of them.
    void setRenderScale(float scale);
    float renderScale() const;

    // The frame last drawn, RGBA rows from the top. Valid between render() and the window's
    // present().
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // Writes that frame as a PNG; false (with the reason) if the file cannot be written.
    bool saveScreenshot(const std::string& path, std::string& error) const;

private:
    GlRenderer();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
