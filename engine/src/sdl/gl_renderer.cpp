#include "engine/sdl/gl_renderer.h"

#include <epoxy/gl.h>

#include <SDL.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/camera_system.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/light.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/render_settings.h"
#include "engine/screen_text.h"
#include "engine/sdl/sdl_window.h"
#include "engine/slider.h"
#include "engine/text_mesh.h"
#include "engine/ui.h"
#include "sdl/gl_mesh.h"
#include "sdl/gl_program.h"
#include "sdl/text_cache.h"
#include "sdl/texture_store.h"

namespace engine {

namespace {

// [Shaders] Written for software rasterisers as much as for GPUs: the light of a directional
// sun is worked out per vertex (exact for flat faces), the fog from the interpolated view depth,
// and untextured surfaces skip the texture fetch (the TEXTURED variant has it).
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
uniform int uUnlit;
uniform vec3 uLightDirection;  // the way the light travels, unit length
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec3 vLight;
out float vDepth;
#if TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vLight = uUnlit != 0 ? vec3(1.0) : uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
#if TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 vLight;
in float vDepth;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uFog;  // start, 1 / (end - start), 1 when on
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    vec4 base = uColor;
#if TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb * vLight + uEmissive;
    float f = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    outColor = vec4(mix(rgb, uFogColor, f), base.a);
}
)";

// The sky: one triangle over the viewport. The view ray is linear across the screen, so it is
// made per vertex; the colour follows its height, so the horizon stays put when the camera
// pitches. The sky lies beyond everything drawn, so it takes the fog of the farthest distance
// drawn (the far plane): distant scenery that the far plane cuts, or that ends short of the
// screen's edge when the camera pitches or rolls, meets it without a seam.
constexpr const char* kSkyVertex = R"(
uniform vec3 uRayX;  // the ray's change across the viewport (NDC x), up it (NDC y), at the centre
uniform vec3 uRayY;
uniform vec3 uRayZ;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vRay = uRayX * p.x + uRayY * p.y + uRayZ;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform sampler2D uTexture;
uniform float uSkyFog;  // 0..1: how much fog lies between the camera and the far plane
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    float height = vRay.y * inversesqrt(dot(vRay, vRay));
    vec3 sky = texture(uTexture, vec2(0.5, max(height, 0.0))).rgb;
    outColor = vec4(mix(sky, uFogColor, uSkyFog), 1.0);
}
)";

// Screen elements: a unit quad placed on a pixel rect (origin top left), with a fill.
constexpr const char* kScreenVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform vec4 uRect;    // x, y, width, height in pixels from the top left
uniform vec2 uScreen;  // pixels
uniform vec4 uUvRect;  // u0, v0, u1, v1 at the top left and bottom right corners
out vec2 vUv;
out vec2 vLocal;
void main() {
    vec2 local = aPosition.xy + 0.5;  // the unit quad spans -0.5..0.5
    vec2 pixel = uRect.xy + local * uRect.zw;
    vLocal = local;
    vUv = mix(uUvRect.xy, uUvRect.zw, local);
    gl_Position = vec4(pixel.x / uScreen.x * 2.0 - 1.0, 1.0 - pixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kScreenFragment = R"(
in vec2 vUv;
in vec2 vLocal;
#if TEXTURED
uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
uniform int uFillMode;  // 1 left to right, 2 bottom to top, 3 clockwise from the top
uniform float uFill;
out vec4 outColor;
void main() {
#if FILLED
    if (uFillMode == 1 && vLocal.x > uFill) discard;
    if (uFillMode == 2 && 1.0 - vLocal.y > uFill) discard;
    if (uFillMode == 3) {
        vec2 d = vLocal - vec2(0.5);
        float turn = atan(d.x, -d.y) / 6.28318530718;
        if (turn < 0.0) turn += 1.0;
        if (turn > uFill) discard;
    }
#endif
#if TEXTURED
    outColor = uColor * texture(uTexture, vUv);
#else
    outColor = uColor;
#endif
}
)";

// Tints of a button's image, as the familiar default colour block has them.
constexpr glm::vec4 kHighlightedTint{0.96f, 0.96f, 0.96f, 1.0f};
constexpr glm::vec4 kFocusColor{1.0f, 0.86f, 0.3f, 1.0f};  // the keyboard and gamepad focus
constexpr glm::vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// World-space text is rendered at one of these pixel sizes, the smallest not below what the
// camera shows, so that a text moving in depth does not make a texture every frame.
constexpr std::array<int, 10> kWorldTextSizes{12, 16, 24, 32, 48, 64, 96, 128, 192, 256};
// Round shapes whose widest side spans fewer pixels than this on screen are drawn with the
// coarse mesh (12 segments): their facets then stray about a pixel from the true outline.
// Vertex shading runs on the application's thread with a software rasteriser, so the many
// small coins, rocks and lamps of a ride cost far less this way.
constexpr float kCoarseBelowPixels = 56.0f;

TextAlign horizontalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return TextAlign::Center;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Left;
    }
}

// 0 top, 1 middle, 2 bottom.
int verticalOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return 1;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            return 2;
        default:
            return 0;
    }
}

double seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

struct MeshItem {
    const MeshRenderer* renderer;
    glm::mat4 model;
    int layer;
    bool transparent;
};

struct TextItem {
    const TextMesh* text;
    glm::mat4 model;
    int layer;
};

struct PixelRect {
    float x, y, w, h;
};

}  // namespace

struct GlRenderer::State {
    SdlWindow* window = nullptr;
    GlProgram meshPlain, meshTextured, skyProgram;
    // Screen elements by [textured][filled]: most are plain rectangles or text, and a software
    // rasteriser runs every branch of a shader, so the variants leave out what is not needed.
    GlProgram screen[2][2];
    GlProgram* current = nullptr;                   // the program in use
    std::array<std::unique_ptr<GlMesh>, 5> meshes;  // by MeshKind
    std::array<std::unique_ptr<GlMesh>, 5> coarse;  // by MeshKind, only for round shapes
    GLuint emptyVao = 0;
    TextureStore textures;
    TextCache text;
    bool textOk = false;
    RenderStats stats;
    bool overlay = false;
    std::string banner;

    // Frame timing for the overlay, averaged over half a second.
    Uint64 lastFrame = 0;
    double windowStart = 0, sumInterval = 0, sumRender = 0;
    int windowFrames = 0;
    double shownFps = 0, shownFrameMs = 0, shownRenderMs = 0;

    // The frame being drawn.
    glm::ivec2 drawable{1280, 720};
    std::vector<MeshItem> items;
    std::vector<TextItem> texts;
    std::vector<std::pair<float, std::size_t>> sorted;
    // The camera being drawn: pixels a world unit covers at a view depth of one (perspective)
    // or at any depth (orthographic).
    float pixelsPerUnit = 0.0f;
    bool orthographic = false;
    const Light* light = nullptr;
    const RenderSettings* settings = nullptr;
    RenderSettings defaults;
    glm::vec2 pointer{0.0f};

    GlMesh& mesh(MeshKind k) { return *meshes[static_cast<std::size_t>(k)]; }
    bool worldReady = false, filledReady = false;
    int nextPrepare = 0;
    std::set<int> reportedFailure;
    bool buildScreen(int textured, int filled, std::string& error);
    bool buildWorldProgram(int which, std::string& error);
    void buildMesh(MeshKind k);
    bool prepareStep(int step);
    void ensureWorld();
    void ensureFilled();
    GlProgram& use(GlProgram& p) {
        if (current != &p) {
            p.use();
            current = &p;
        }
        return p;
    }

    void collect(World& world);
    void drawCamera(const Camera& camera);
    void drawSky(const Camera& camera);
    void setSceneUniforms(const Camera& camera);
    void drawMesh(const MeshItem& item, float depth);
    bool drawnCoarse(const MeshItem& item, float depth) const;
    void drawWorldText(const TextItem& item, const Camera& camera, int viewportHeight);
    void drawScreen(World& world);
    void drawElement(GameObject& o);
    void drawFocus(const ScreenRect& r);
    void drawRect(const PixelRect& r, const glm::vec4& color, GLuint texture, glm::vec4 uv,
                  int fillMode = 0, float fill = 1.0f);
    void drawScreenText(const std::string& s, const PixelRect& r, int pixels, TextAlignment align,
                        const glm::vec4& color, bool wrap);
    void drawOverlay();
    void drawBanner();
    glm::vec2 scale() const {
        return {drawable.x / kReferenceWidth, drawable.y / kReferenceHeight};
    }
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
    if (s_ && s_->emptyVao) glDeleteVertexArrays(1, &s_->emptyVao);
}

// [Resources] The first frame waits only for what a screen of text and plain panels draws:
// the unfilled screen programs, the quad and the font. The rest (the world's programs and
// meshes, the filled screen programs, the pictures) is made between frames by prepare(), or at
// its first use if a frame needs it sooner; the pictures' CPU copies go once uploaded.
bool GlRenderer::State::buildScreen(int textured, int filled, std::string& error) {
    GlProgram& p = screen[textured][filled];
    if (p.built()) return true;
    const std::string defines = std::string("#define TEXTURED ") + char('0' + textured) +
                                "\n#define FILLED " + char('0' + filled) + "\n";
    if (!p.build("screen", defines, kScreenVertex, kScreenFragment, error)) return false;
    p.use();
    p.set("uTexture", 0);
    // Built in the middle of drawing the screen, it needs what the others were given then.
    p.set("uScreen", glm::vec2(drawable));
    current = &p;
    return true;
}

bool GlRenderer::State::buildWorldProgram(int which, std::string& error) {
    const std::string plain = "#define TEXTURED 0\n", textured = "#define TEXTURED 1\n";
    GlProgram& p = which == 0 ? meshPlain : which == 1 ? meshTextured : skyProgram;
    if (p.built()) return true;
    const bool ok = which == 0 ? p.build("mesh", plain, kMeshVertex, kMeshFragment, error)
                    : which == 1
                        ? p.build("textured mesh", textured, kMeshVertex, kMeshFragment, error)
                        : p.build("sky", plain, kSkyVertex, kSkyFragment, error);
    if (!ok) return false;
    if (which != 0) {
        p.use();
        p.set("uTexture", 0);
        current = &p;
    }
    return true;
}

void GlRenderer::State::buildMesh(MeshKind k) {
    const auto i = static_cast<std::size_t>(k);
    if (!meshes[i]) meshes[i] = std::make_unique<GlMesh>(engine::buildMesh(k));
    if ((k == MeshKind::Cylinder || k == MeshKind::Sphere) && !coarse[i])
        coarse[i] = std::make_unique<GlMesh>(buildCoarseMesh(k));
}

// Steps of the preparation, in the order a ride after the menu needs them.
constexpr int kPrepareSteps = 2 + 3 + 5;

bool GlRenderer::State::prepareStep(int step) {
    std::string error;
    bool ok = true;
    if (step < 2)
        ok = buildScreen(step, 1, error);
    else if (step < 5)
        ok = buildWorldProgram(step - 2, error);
    else
        buildMesh(static_cast<MeshKind>(step - 5));
    if (!ok && reportedFailure.insert(step).second)
        Log::error("Render: the driver refused a shader (", error, "); it is left out");
    return ok;
}

void GlRenderer::State::ensureWorld() {
    if (worldReady) return;
    for (int step = 2; step < kPrepareSteps; ++step) prepareStep(step);
    worldReady = true;
}

void GlRenderer::State::ensureFilled() {
    if (filledReady) return;
    prepareStep(0);
    prepareStep(1);
    filledReady = true;
}

std::unique_ptr<GlRenderer> GlRenderer::create(SdlWindow& window, std::string& error,
                                               std::vector<NamedTexture> pictures) {
    auto r = std::unique_ptr<GlRenderer>(new GlRenderer());
    State& s = *r->s_;
    s.window = &window;
    if (!s.buildScreen(0, 0, error) || !s.buildScreen(1, 0, error)) return nullptr;
    s.buildMesh(MeshKind::Quad);
    glGenVertexArrays(1, &s.emptyVao);
    s.textures.offer(std::move(pictures));
    std::string why;
    s.textOk = s.text.init(why);
    if (!s.textOk) Log::error("Text: ", why, "; text is not drawn");
    s.lastFrame = SDL_GetPerformanceCounter();
    s.windowStart = seconds(s.lastFrame);
    if (glGetError() != GL_NO_ERROR) {
        error = "the driver reported an error while the renderer started";
        return nullptr;
    }
    return r;
}

void GlRenderer::offerPictures(std::vector<NamedTexture> pictures) {
    s_->textures.offer(std::move(pictures));
}

bool GlRenderer::prepare() {
    State& s = *s_;
    s.current = nullptr;  // building a program changes the one in use
    for (; s.nextPrepare < kPrepareSteps; ++s.nextPrepare) {
        const int step = s.nextPrepare;
        const bool done = step < 2   ? s.screen[step][1].built()
                          : step < 5 ? (step == 2   ? s.meshPlain
                                        : step == 3 ? s.meshTextured
                                                    : s.skyProgram)
                                           .built()
                                     : s.meshes[static_cast<std::size_t>(step - 5)] != nullptr;
        if (done) continue;
        s.prepareStep(step);
        ++s.nextPrepare;
        return true;
    }
    if (s.textures.uploadOne()) return true;
    if (s.textures.makeOne()) return true;
    s.worldReady = s.filledReady = true;
    return false;
}

const RenderStats& GlRenderer::stats() const {
    return s_->stats;
}
RenderResources GlRenderer::resources() const {
    RenderResources r;
    r.pictures = s_->textures.uploaded();
    r.textTextures = static_cast<int>(s_->text.size());
    r.textBytes = s_->text.bytes();
    r.programs = 0;
    for (const GlProgram* p :
         {&s_->meshPlain, &s_->meshTextured, &s_->skyProgram, &s_->screen[0][0], &s_->screen[0][1],
          &s_->screen[1][0], &s_->screen[1][1]})
        r.programs += p->built() ? 1 : 0;
    return r;
}
bool GlRenderer::overlayVisible() const {
    return s_->overlay;
}
void GlRenderer::setOverlayVisible(bool on) {
    s_->overlay = on;
}
void GlRenderer::setBanner(std::string text) {
    s_->banner = std::move(text);
}
bool GlRenderer::textAvailable() const {
    return s_->textOk;
}

// [Frame]
void GlRenderer::render(World& world) {
    State& s = *s_;
    const Uint64 begin = SDL_GetPerformanceCounter();
    if (world.input().getKeyDown("f3")) s.overlay = !s.overlay;
    s.stats = {};
    s.current = nullptr;  // other GL users may have changed it since the last frame
    s.drawable = glm::max(s.window->drawableSize(), glm::ivec2(1));
    s.pointer = world.input().pointerPosition();
    world.cameras().setScreenSize(glm::vec2(s.drawable));

    // Clearing the screen costs as much as drawing it with a software rasteriser: it is left to
    // the first camera when that one covers the screen and paints every pixel itself.
    const std::vector<Camera*> cameras = world.cameras().camerasByDepth();
    const bool firstPaintsAll =
        !cameras.empty() && cameras.front()->clearFlags != CameraClearFlags::Depth &&
        cameras.front()->clearFlags != CameraClearFlags::Nothing && [&] {
            const ViewportRect r = cameras.front()->pixelRectFraction();
            return r.x <= 0.0f && r.y <= 0.0f && r.width >= 1.0f && r.height >= 1.0f;
        }();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, s.drawable.x, s.drawable.y);
    glDepthMask(GL_TRUE);
    if (!firstPaintsAll) {
        glClearColor(0.05f, 0.05f, 0.06f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    s.collect(world);
    for (const Camera* camera : cameras) s.drawCamera(*camera);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, s.drawable.x, s.drawable.y);
    s.drawScreen(world);

    const Uint64 end = SDL_GetPerformanceCounter();
    const double interval = seconds(end - s.lastFrame);
    s.lastFrame = end;
    s.sumInterval += interval;
    s.sumRender += seconds(end - begin);
    ++s.windowFrames;
    if (seconds(end) - s.windowStart >= 0.5) {
        s.shownFps = s.windowFrames / std::max(s.sumInterval, 1e-6);
        s.shownFrameMs = 1000.0 * s.sumInterval / s.windowFrames;
        s.shownRenderMs = 1000.0 * s.sumRender / s.windowFrames;
        s.windowStart = seconds(end);
        s.sumInterval = s.sumRender = 0;
        s.windowFrames = 0;
    }
    if (s.overlay) s.drawOverlay();
    if (!s.banner.empty()) s.drawBanner();
    s.text.endFrame();
}

// Gathers what can be drawn this frame: renderers of active objects and the scene's light.
void GlRenderer::State::collect(World& world) {
    items.clear();
    texts.clear();
    light = nullptr;
    settings = nullptr;
    for (const auto& owned : world.objects()) {
        GameObject& o = *owned;
        if (o.destroyRequested()) continue;
        ++stats.objects;
        bool placed = false, active = false, checked = false;
        glm::mat4 model(1.0f);
        for (const auto& c : o.components()) {
            Component* component = c.get();
            if (component->destroyRequested() || !component->enabled()) continue;
            auto* mr = dynamic_cast<MeshRenderer*>(component);
            auto* tm = mr ? nullptr : dynamic_cast<TextMesh*>(component);
            auto* li = mr || tm ? nullptr : dynamic_cast<Light*>(component);
            auto* rs = mr || tm || li ? nullptr : dynamic_cast<RenderSettings*>(component);
            if (!mr && !tm && !li && !rs) continue;
            if (!checked) {
                active = o.activeInHierarchy();
                checked = true;
            }
            if (!active) break;
            if (li) {
                if (!light) light = li;
                continue;
            }
            if (rs) {
                if (!settings) settings = rs;
                continue;
            }
            if (!placed) {
                model = o.transform().localToWorld();
                placed = true;
            }
            if (mr) {
                if (!mr->isVisible()) continue;
                const Material* m = mr->sharedMaterial.get();
                const bool transparent =
                    m &&
                    (m->color.a < 0.999f || (!m->texture.empty() && textures.hasAlpha(m->texture)));
                items.push_back({mr, model, o.layer, transparent});
            } else if (!tm->text.empty()) {
                texts.push_back({tm, model, o.layer});
            }
        }
    }
    if (!settings) settings = &defaults;
}

void GlRenderer::State::drawCamera(const Camera& camera) {
    const ViewportRect r = camera.pixelRectFraction();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const int x0 = static_cast<int>(std::lround(r.x * drawable.x));
    const int y0 = static_cast<int>(std::lround(r.y * drawable.y));
    const int x1 = static_cast<int>(std::lround((r.x + r.width) * drawable.x));
    const int y1 = static_cast<int>(std::lround((r.y + r.height) * drawable.y));
    if (x1 <= x0 || y1 <= y0) return;
    ensureWorld();
    ++stats.cameras;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // The sky is drawn after the opaque meshes, only where they left the far depth.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor: {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const Frustum frustum = camera.frustum();
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    auto shows = [&](const MeshItem& it) {
        return camera.drawsLayer(it.layer) &&
               frustum.intersects(Bounds::transformed(it.model, it.renderer->localBoundsMin(),
                                                      it.renderer->localBoundsMax()));
    };

    orthographic = camera.orthographic;
    pixelsPerUnit =
        orthographic
            ? (y1 - y0) / (2.0f * std::max(camera.orthographicSize, 1e-4f))
            : (y1 - y0) /
                  (2.0f *
                   std::tan(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f));
    setSceneUniforms(camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    // [Opaque] front to back, so that hidden surfaces fail the depth test before shading.
    sorted.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].transparent && shows(items[i]))
            sorted.emplace_back(glm::dot(glm::vec3(items[i].model[3]) - eye, forward), i);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, i] : sorted) drawMesh(items[i], d);
    if (camera.clearFlags == CameraClearFlags::Skybox) drawSky(camera);

    // [Transparent] back to front, without writing depth.
    sorted.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].transparent && shows(items[i]))
            sorted.emplace_back(glm::dot(glm::vec3(items[i].model[3]) - eye, forward), i);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [d, i] : sorted) drawMesh(items[i], d);

    // [World texts] readable from both sides, after the transparent meshes.
    glDisable(GL_CULL_FACE);
    if (textOk)
        for (const TextItem& t : texts)
            if (camera.drawsLayer(t.layer)) drawWorldText(t, camera, y1 - y0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::State::drawSky(const Camera& camera) {
    GlProgram& p = use(skyProgram);
    const Transform& t = camera.transform();
    glm::vec3 across(0.0f), up(0.0f);
    if (!camera.orthographic) {
        const float tanY =
            std::tan(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
        across = t.right() * (tanY * camera.aspect());
        up = t.up() * tanY;
    }
    p.set("uRayX", across);
    p.set("uRayY", up);
    p.set("uRayZ", t.forward());
    // The mesh shader's fog at the far plane's depth.
    float fog = 0.0f;
    if (settings->fog) {
        const float start = std::max(settings->fogStartDistance, 0.0f);
        const float end = std::max(settings->fogEndDistance, start + 0.001f);
        fog = std::clamp((camera.farClipPlane - start) / (end - start), 0.0f, 1.0f);
    }
    p.set("uSkyFog", fog);
    p.set("uFogColor", settings->fogColor);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.get(settings->skyTexture));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
}

void GlRenderer::State::setSceneUniforms(const Camera& camera) {
    glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -0.8f, 0.5f));  // the default sun
    glm::vec3 color(1.0f, 0.96f, 0.9f);
    if (light) {
        direction = light->transform().forward();
        color = light->color * light->intensity;
    }
    if (!std::isfinite(direction.x) || glm::length(direction) < 1e-6f) direction = {0, -1, 0};
    const float start = std::max(settings->fogStartDistance, 0.0f);
    const float end = std::max(settings->fogEndDistance, start + 0.001f);
    for (GlProgram* p : {&meshPlain, &meshTextured}) {
        use(*p);
        p->set("uViewProjection", camera.viewProjectionMatrix());
        p->set("uCameraPosition", camera.transform().position());
        p->set("uCameraForward", camera.transform().forward());
        p->set("uLightDirection", glm::normalize(direction));
        p->set("uLightColor", color);
        p->set("uAmbient", settings->ambientLight);
        p->set("uFog", glm::vec3(start, 1.0f / (end - start), settings->fog ? 1.0f : 0.0f));
        p->set("uFogColor", settings->fogColor);
    }
}

bool GlRenderer::State::drawnCoarse(const MeshItem& item, float depth) const {
    const MeshKind kind = item.renderer->mesh;
    if (kind != MeshKind::Sphere && kind != MeshKind::Cylinder) return false;
    if (!orthographic && depth <= 1e-3f) return false;
    const Bounds b = Bounds::transformed(item.model, item.renderer->localBoundsMin(),
                                         item.renderer->localBoundsMax());
    const float diameter = 2.0f * std::max({b.extents.x, b.extents.y, b.extents.z}) * pixelsPerUnit;
    const float onScreen = orthographic ? diameter : diameter / depth;
    return std::isfinite(onScreen) && onScreen < kCoarseBelowPixels;
}

void GlRenderer::State::drawMesh(const MeshItem& item, float depth) {
    static const Material kPlain;
    const Material& m = item.renderer->sharedMaterial ? *item.renderer->sharedMaterial : kPlain;
    const bool textured = !m.texture.empty();
    GlProgram& p = use(textured ? meshTextured : meshPlain);
    p.set("uModel", item.model);
    p.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(item.model))));
    p.set("uColor", m.color);
    p.set("uEmissive", m.emissive);
    p.set("uUnlit", m.unlit ? 1 : 0);
    if (textured) {
        const glm::vec2 scale = m.textureScale(), offset = m.textureOffset();
        p.set("uUvTransform", glm::vec4(scale, offset));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.get(m.texture));
    }
    const auto kind = static_cast<std::size_t>(item.renderer->mesh);
    if (coarse[kind] && drawnCoarse(item, depth))
        coarse[kind]->draw();
    else
        meshes[kind]->draw();
    ++stats.meshes;
    ++stats.drawCalls;
}

void GlRenderer::State::drawWorldText(const TextItem& item, const Camera& camera,
                                      int viewportHeight) {
    const TextMesh& t = *item.text;
    const float lineWorld = std::abs(t.characterSize * t.fontSize / 10.0f);
    if (lineWorld <= 0.0f || !std::isfinite(lineWorld)) return;
    // How many pixels a line covers where the camera shows it picks the texture's size.
    const glm::vec3 at(item.model[3]);
    const float scaleY = glm::length(glm::vec3(item.model[1]));
    float pixelsPerUnit = 0;
    if (camera.orthographic) {
        pixelsPerUnit = viewportHeight / (2.0f * std::max(camera.orthographicSize, 1e-4f));
    } else {
        const float depth =
            glm::dot(at - camera.transform().position(), camera.transform().forward());
        if (depth <= camera.nearClipPlane) return;
        const float fov = std::clamp(camera.fieldOfView, 1e-3f, 179.0f);
        pixelsPerUnit = viewportHeight / (2.0f * depth * std::tan(glm::radians(fov) * 0.5f));
    }
    const float wanted = lineWorld * scaleY * pixelsPerUnit;
    int pixels = kWorldTextSizes.back();
    for (int size : kWorldTextSizes)
        if (size >= wanted) {
            pixels = size;
            break;
        }
    const TextCache::Texture* tex = text.get(t.text, pixels, 0, horizontalOf(t.anchor));
    if (!tex) return;
    const float unitsPerPixel = lineWorld / static_cast<float>(text.lineSkip(pixels));
    const float w = tex->width * unitsPerPixel, h = tex->height * unitsPerPixel;
    // The anchor names the point of the text that sits at the object.
    const TextAlign ha = horizontalOf(t.anchor);
    const int va = verticalOf(t.anchor);
    const float cx = ha == TextAlign::Left ? w * 0.5f : ha == TextAlign::Right ? -w * 0.5f : 0.0f;
    const float cy = va == 0 ? -h * 0.5f : va == 2 ? h * 0.5f : 0.0f;
    const glm::mat4 model =
        glm::scale(glm::translate(item.model, glm::vec3(cx, cy, 0.0f)), glm::vec3(w, h, 1.0f));
    GlProgram& p = use(meshTextured);
    p.set("uModel", model);
    p.set("uNormalMatrix", glm::mat3(1.0f));
    p.set("uUvTransform", glm::vec4(1.0f, -1.0f, 0.0f, 1.0f));  // texture rows run from the top
    p.set("uColor", t.color);
    p.set("uEmissive", glm::vec3(0.0f));
    p.set("uUnlit", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex->id);
    mesh(MeshKind::Quad).draw();
    ++stats.texts;
    ++stats.drawCalls;
}

// [Screen elements] in drawing order (ui.h): roots by sort order, then creation order, parents
// before children; the focus outline right over its button's root, so that layers above cover
// it as they cover the button.
void GlRenderer::State::drawScreen(World& world) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& byFill : screen)
        for (GlProgram& p : byFill) use(p).set("uScreen", glm::vec2(drawable));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    const Button* focus = world.ui().focusedButton();
    const GameObject* focusRoot = nullptr;
    if (focus)
        for (const Transform* t = &focus->gameObject().transform(); t; t = t->parent())
            focusRoot = &t->gameObject();
    for (GameObject* root : world.ui().rootsInDrawingOrder()) {
        drawElement(*root);
        if (root == focusRoot) drawFocus(focus->screenRect());
    }
    glDisable(GL_BLEND);
}

void GlRenderer::State::drawFocus(const ScreenRect& r) {
    const glm::vec2 s = scale();
    const float t = std::max(2.0f, std::round(3.0f * std::min(s.x, s.y)));  // line, pixels
    const PixelRect p{r.x * s.x - t, r.y * s.y - t, r.width * s.x + 2 * t, r.height * s.y + 2 * t};
    const glm::vec4 uv{0, 0, 1, 1};
    drawRect({p.x, p.y, p.w, t}, kFocusColor, 0, uv);
    drawRect({p.x, p.y + p.h - t, p.w, t}, kFocusColor, 0, uv);
    drawRect({p.x, p.y + t, t, p.h - 2 * t}, kFocusColor, 0, uv);
    drawRect({p.x + p.w - t, p.y + t, t, p.h - 2 * t}, kFocusColor, 0, uv);
}

void GlRenderer::State::drawElement(GameObject& o) {
    if (o.destroyRequested() || !o.activeSelf()) return;
    const glm::vec2 s = scale();
    auto toPixels = [&](const ScreenRect& r) {
        return PixelRect{r.x * s.x, r.y * s.y, r.width * s.x, r.height * s.y};
    };
    for (const auto& c : o.components()) {
        Component* component = c.get();
        if (component->destroyRequested() || !component->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(component)) {
            glm::vec4 color = image->drawnColor();
            if (const Button* b = o.getComponent<Button>(); b && b->enabled()) {
                const ScreenRect r = image->screenRect();
                if (!b->isInteractable())
                    color *= kDisabledTint;
                else if (b->isPressed())
                    color *= kPressedTint;
                else if (r.contains(pointer))
                    color *= kHighlightedTint;
            }
            if (color.a <= 0.0f) continue;
            const bool filled = image->type == ImageType::Filled;
            const int mode = !filled                                       ? 0
                             : image->fillMethod == FillMethod::Horizontal ? 1
                             : image->fillMethod == FillMethod::Vertical   ? 2
                                                                           : 3;
            if (filled && image->fillAmount() <= 0.0f) continue;
            drawRect(toPixels(image->screenRect()), color,
                     image->sprite.empty() ? 0 : textures.get(image->sprite),
                     {0.0f, 1.0f, 1.0f, 0.0f}, mode, image->fillAmount());
        } else if (auto* label = dynamic_cast<ScreenText*>(component)) {
            const glm::vec4 color = label->drawnColor();
            if (color.a <= 0.0f || label->text.empty() || !textOk) continue;
            float chainScale = 1.0f;
            for (const Transform* t = &o.transform(); t; t = t->parent())
                chainScale *= std::abs(t->localScale.y);
            const int pixels =
                static_cast<int>(std::lround(label->fontSize * chainScale * std::min(s.x, s.y)));
            if (pixels < 1) continue;
            drawScreenText(label->text, toPixels(label->screenRect()), pixels, label->alignment,
                           color, true);
        } else if (auto* slider = dynamic_cast<Slider*>(component)) {
            const float alpha = CanvasGroup::effectiveAlpha(o);
            if (alpha <= 0.0f) continue;
            const PixelRect r = toPixels(RectTransform::screenRectOf(o));
            glm::vec4 back = slider->backgroundColor, fill = slider->fillColor;
            back.a *= alpha;
            fill.a *= alpha;
            const GLuint white = 0;  // plain colour
            drawRect(r, back, white, {0, 0, 1, 1});
            const float v = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
            if (v > 0.0f) drawRect({r.x, r.y, r.w * v, r.h}, fill, white, {0, 0, 1, 1});
            const float handleW = std::max(6.0f, r.h * 0.6f), handleH = r.h * 1.6f;
            drawRect(
                {r.x + r.w * v - handleW * 0.5f, r.y + (r.h - handleH) * 0.5f, handleW, handleH},
                glm::vec4(1.0f, 1.0f, 1.0f, alpha), white, {0, 0, 1, 1});
        }
    }
    for (Transform* child : o.transform().children()) drawElement(child->gameObject());
}

void GlRenderer::State::drawRect(const PixelRect& r, const glm::vec4& color, GLuint texture,
                                 glm::vec4 uv, int fillMode, float fill) {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    if (fillMode) ensureFilled();
    GlProgram& p = use(screen[texture ? 1 : 0][fillMode ? 1 : 0]);
    p.set("uRect", glm::vec4(r.x, r.y, r.w, r.h));
    p.set("uColor", color);
    if (texture) p.set("uUvRect", uv);
    if (fillMode) {
        p.set("uFillMode", fillMode);
        p.set("uFill", fill);
    }
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    mesh(MeshKind::Quad).draw();
    ++stats.drawCalls;
}

void GlRenderer::State::drawScreenText(const std::string& str, const PixelRect& r, int pixels,
                                       TextAlignment align, const glm::vec4& color, bool wrap) {
    const int wrapWidth = wrap ? static_cast<int>(std::floor(r.w)) : 0;
    const TextCache::Texture* tex =
        text.get(str, pixels, wrapWidth > 0 ? wrapWidth : 0, horizontalOf(align));
    if (!tex) return;
    const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    const TextAlign ha = horizontalOf(align);
    const int va = verticalOf(align);
    float x = ha == TextAlign::Left    ? r.x
              : ha == TextAlign::Right ? r.x + r.w - w
                                       : r.x + (r.w - w) * 0.5f;
    float y = va == 0 ? r.y : va == 2 ? r.y + r.h - h : r.y + (r.h - h) * 0.5f;
    // Whole pixels keep the glyphs sharp.
    drawRect({std::round(x), std::round(y), w, h}, color, tex->id, {0, 0, 1, 1});
    ++stats.texts;
}

void GlRenderer::State::drawOverlay() {
    if (!textOk) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& byFill : screen)
        for (GlProgram& p : byFill) use(p).set("uScreen", glm::vec2(drawable));
    char line[256];
    std::snprintf(line, sizeof line,
                  "%.1f fps   frame %.2f ms   render %.2f ms\nobjects %d   meshes %d   texts %d   "
                  "draws %d   cameras %d",
                  shownFps, shownFrameMs, shownRenderMs, stats.objects, stats.meshes, stats.texts,
                  stats.drawCalls, stats.cameras);
    const int pixels =
        std::max(12, static_cast<int>(std::lround(15 * std::min(scale().x, scale().y))));
    const TextCache::Texture* tex = text.get(line, pixels, 0, TextAlign::Left);
    if (!tex) return;
    const float pad = pixels * 0.5f;
    drawRect({0, 0, tex->width + 2 * pad, tex->height + 2 * pad}, {0, 0, 0, 0.6f}, 0, {0, 0, 1, 1});
    drawRect({pad, pad, static_cast<float>(tex->width), static_cast<float>(tex->height)},
             {1.0f, 1.0f, 0.6f, 1.0f}, tex->id, {0, 0, 1, 1});
    glDisable(GL_BLEND);
}

void GlRenderer::State::drawBanner() {
    if (!textOk) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& byFill : screen)
        for (GlProgram& p : byFill) use(p).set("uScreen", glm::vec2(drawable));
    const int pixels =
        std::max(14, static_cast<int>(std::lround(20 * std::min(scale().x, scale().y))));
    const TextCache::Texture* tex = text.get(banner, pixels, 0, TextAlign::Left);
    if (tex) {
        // Centred below the top of the screen, where the ride's HUD leaves a band free.
        const float pad = pixels * 0.5f;
        const float top = std::round(72.0f * scale().y);
        const float left = std::round((static_cast<float>(drawable.x) - tex->width) * 0.5f - pad);
        drawRect({left, top, tex->width + 2 * pad, tex->height + 2 * pad}, {0, 0, 0, 0.6f}, 0,
                 {0, 0, 1, 1});
        drawRect({left + pad, top + pad, static_cast<float>(tex->width),
                  static_cast<float>(tex->height)},
                 {1.0f, 1.0f, 1.0f, 1.0f}, tex->id, {0, 0, 1, 1});
    }
    glDisable(GL_BLEND);
}

// [Capture]
bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = s_->drawable.x;
    height = s_->drawable.y;
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                    rgba.data() + row * static_cast<std::size_t>(y));
    // The frame is opaque whatever alpha the blending left behind.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::saveScreenshot(const std::string& path, std::string& error) const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        error = "cannot read the frame back from the GPU";
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
