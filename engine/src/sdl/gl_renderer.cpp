#include "engine/sdl/gl_renderer.h"

#include <epoxy/gl.h>

#include <SDL.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/camera_system.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/light.h"
#include "engine/log.h"
#include "engine/procedural_textures.h"
#include "engine/mesh_renderer.h"
#include "engine/render_settings.h"
#include "engine/screen_text.h"
#include "engine/sdl/sdl_window.h"
#include "engine/slider.h"
#include "engine/static_batch_root.h"
#include "engine/text_mesh.h"
#include "engine/ui.h"
#include "sdl/gl_mesh.h"
#include "sdl/gl_program.h"
#include "sdl/text_cache.h"
#include "sdl/texture_store.h"

namespace engine {

namespace {

// [Shaders] Written for software rasterisers as much as for GPUs: the light of a directional
// sun is worked out per vertex (exact for flat faces) and folded into the vertex's colour, the
// fog from the interpolated view depth, and untextured surfaces skip the texture fetch (the
// TEXTURED variant has it). The frame's figures (view, light, fog) come in one uniform block
// for every program; a mesh's placement and colour come as vertex attributes, per instance or
// per merged vertex (see gl_mesh.h), so that many meshes go in one draw.
constexpr const char* kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 uViewProjection;
    vec4 uCameraPosition;
    vec4 uCameraForward;
    vec4 uLightDirection;  // the way the light travels, unit length
    vec4 uLightColor;
    vec4 uAmbient;
    vec4 uFog;  // start, 1 / (end - start), 1 when on
    vec4 uFogColor;
};
)";

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aEmissive;  // w: 1 when unlit
layout(location = 5) in mat4 aModel;
layout(location = 9) in mat3 aNormalMatrix;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
out vec3 vColor;
flat out float vAlpha;  // one value per mesh (a merged mesh's part): not interpolated
out float vDepth;
#if TEXTURED
flat out vec3 vEmissive;
out vec2 vUv;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 light = aEmissive.w != 0.0 ? vec3(1.0)
        : uAmbient.rgb + uLightColor.rgb * max(dot(n, -uLightDirection.xyz), 0.0);
    vAlpha = aColor.a;
#if TEXTURED
    vColor = aColor.rgb * light;
    vEmissive = aEmissive.rgb;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#else
    vColor = aColor.rgb * light + aEmissive.rgb;
#endif
    vDepth = dot(world.xyz - uCameraPosition.xyz, uCameraForward.xyz);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragment = R"(
in vec3 vColor;
flat in float vAlpha;
in float vDepth;
#if TEXTURED
flat in vec3 vEmissive;
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 outColor;
void main() {
#if TEXTURED
    vec4 t = texture(uTexture, vUv);
    vec3 rgb = vColor * t.rgb + vEmissive;
    float alpha = vAlpha * t.a;
#else
    vec3 rgb = vColor;
    float alpha = vAlpha;
#endif
    float f = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    outColor = vec4(mix(rgb, uFogColor.rgb, f), alpha);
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

struct StaticBatch;

struct MeshItem {
    const MeshRenderer* renderer;
    glm::mat4 model;
    int layer;
    bool transparent;
    StaticBatch* batch = nullptr;  // drawn as part of this merged mesh, not on its own
    int part = -1;                 // its place in the batch's parts
};

struct TextItem {
    const TextMesh* text;
    glm::mat4 model;
    int layer;
};

struct PixelRect {
    float x, y, w, h;
};

// What a material looks like, as far as a merged mesh bakes it in.
struct MaterialLook {
    glm::vec4 color;
    glm::vec3 emissive;
    bool unlit;
    std::string texture;
    glm::vec4 uv;  // scale, offset
    bool operator==(const MaterialLook&) const = default;
};

MaterialLook lookOf(const Material& m) {
    return {m.color, m.emissive, m.unlit, m.texture,
            glm::vec4(m.textureScale(), m.textureOffset())};
}

// The placement of `o` relative to `root`, an ancestor: the product of the local matrices in
// between, worked out the same way every time so that an unmoved part compares equal.
glm::mat4 relativeTo(const GameObject& root, const GameObject& o) {
    glm::mat4 m(1.0f);
    for (const Transform* t = &o.transform(); t && &t->gameObject() != &root; t = t->parent())
        m = t->localMatrix() * m;
    return m;
}

glm::mat3 normalMatrixOf(const glm::mat4& model) {
    return glm::mat3(glm::transpose(glm::inverse(model)));
}

// One part of a merged mesh: where its triangles lie in the merged index list, fine and (for
// round shapes) coarse.
struct BatchPart {
    std::uint64_t object;
    const MeshRenderer* renderer;
    const Material* material;
    MeshKind kind;
    glm::mat4 relative;
    int group;
    GLsizei fineFirst, fineCount, coarseFirst, coarseCount;
};

// The parts of one root that share a texture: one merged mesh, one draw.
struct BatchGroup {
    StaticBatch* owner = nullptr;
    std::string texture;
    glm::vec4 uv;
    bool transparent = false;
    std::unique_ptr<GlMesh> mesh;
    // The camera being drawn: the runs of visible parts, and the nearest one's depth.
    std::vector<std::pair<GLsizei, GLsizei>> runs;  // first index, count
    float nearest = 0.0f;
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
};

struct StaticBatch {
    std::uint64_t root = 0;
    const GameObject* rootObject = nullptr;
    glm::mat4 rootModel{1.0f};
    std::vector<BatchPart> parts;
    std::unordered_map<const MeshRenderer*, int> byRenderer;
    std::vector<BatchGroup> groups;
    std::vector<std::pair<MaterialPtr, MaterialLook>> looks;  // as baked
    std::unordered_map<const MeshRenderer*, int> moves;       // by part, since the first bake
    std::unordered_map<const Material*, int> materialChanges;
    bool stale = true;
    std::int64_t seen = 0;  // the frame that last drew it
};

// Meshes drawn together: one primitive at one level of detail with one texture, many instances.
struct InstanceGroup {
    MeshKind kind;
    bool coarse;
    const std::string* texture;
    glm::vec4 uv;
    float nearest;
    std::vector<std::pair<float, std::size_t>> members;  // depth, item
    std::size_t first = 0;                               // in the camera's instance list
};

}  // namespace

struct GlRenderer::State {
    SdlWindow* window = nullptr;
    GlProgram meshPlain, meshTextured, skyProgram;  // the world's, see worldProgramsReady
    enum class WorldPrograms { NotBuilt, Built, Failed } worldPrograms = WorldPrograms::NotBuilt;
    // Screen elements by [textured][filled]: most are plain rectangles or text, and a software
    // rasteriser runs every branch of a shader, so the variants leave out what is not needed.
    GlProgram screen[2][2];
    GlProgram* current = nullptr;                            // the program in use
    std::array<std::unique_ptr<GlMesh>, kMeshKinds> meshes;  // by MeshKind
    std::array<std::unique_ptr<GlMesh>, kMeshKinds> coarse;  // by MeshKind, only for round shapes
    std::array<MeshData, kMeshKinds> fineData, coarseData;   // by MeshKind, for merging
    std::unique_ptr<GlMesh> screenQuad;
    GLuint emptyVao = 0, frameBlock = 0, instanceBuffer = 0;
    GLuint exactSampler = 0;  // nearest texels, for pictures shown at their own size
    // Uniform locations, looked up once.
    GLint texturedUv = -1;
    struct ScreenUniforms {
        GLint rect = -1, screen = -1, uvRect = -1, color = -1, fillMode = -1, fill = -1;
    } screenAt[2][2];
    struct SkyUniforms {
        GLint rayX = -1, rayY = -1, rayZ = -1, fog = -1, fogColor = -1;
    } skyAt;
    TextureStore textures;
    TextCache text;
    bool textOk = false;
    RenderStats stats;
    FrameStats run;
    FrameStats::Summary shownRun;  // the run's figures as the overlay last showed them
    bool overlay = false;
    std::int64_t overlayToggledAt = -1;  // the world's frame whose F3 press toggled it
    std::string banner;
    // The world's views below full resolution: the picture they are drawn into.
    float renderScale = 1.0f;
    struct Scaled {
        GLuint framebuffer = 0, color = 0, depth = 0;
        glm::ivec2 size{0};
        bool failed = false;  // the driver refused it: drawn at full resolution
    } scaled;
    bool scaledTarget(glm::ivec2 size);
    void scaleUp(glm::ivec2 from, glm::ivec2 to);
    std::int64_t frame = 0;
    std::int64_t flushedAt = 0;  // the frame's triangles handed to the rasteriser so far

    // Frame timing for the overlay, averaged over half a second.
    Uint64 lastFrame = 0;
    double windowStart = 0, sumInterval = 0, sumRender = 0;
    int windowFrames = 0;
    double shownFps = 0, shownFrameMs = 0, shownRenderMs = 0;

    // The frame being drawn.
    glm::ivec2 drawable{1280, 720};
    std::vector<MeshItem> items;
    std::vector<TextItem> texts;
    std::vector<const Camera*> hosted;  // views drawn with their screen elements
    std::vector<std::pair<float, std::size_t>> sorted;
    std::vector<InstanceGroup> groups;
    std::vector<InstanceData> instances;
    std::vector<InstanceData> textInstances;  // the camera's world texts, placed
    std::vector<GLuint> textTextures;
    std::vector<glm::ivec4> depthRects;  // x0, y0, x1, y1 in window pixels from the bottom left
    std::vector<const GameObject*> roots;
    std::unordered_map<std::uint64_t, StaticBatch> batches;  // by root object id
    // The camera being drawn: pixels a world unit covers at a view depth of one (perspective)
    // or at any depth (orthographic).
    float pixelsPerUnit = 0.0f;
    bool orthographic = false;
    const Light* light = nullptr;
    const RenderSettings* settings = nullptr;
    RenderSettings defaults;
    glm::vec2 pointer{0.0f};

    // The programs' first draws, made ahead between frames (see warmUpOne).
    struct WarmUp {
        std::size_t next = 0;           // the next draw of the list
        GLuint instance = 0;            // one instance that collapses every vertex onto one point
        std::unique_ptr<GlMesh> batch;  // a merged mesh of one collapsed triangle
    } warm;
    bool warmUpOne();
    bool worldProgramsReady();

    GlMesh& mesh(MeshKind k) { return *meshes[static_cast<std::size_t>(k)]; }
    GlProgram& use(GlProgram& p) {
        if (current != &p) {
            p.use();
            current = &p;
        }
        return p;
    }

    void collect(World& world);
    StaticBatch* batchOf(const GameObject& o, const MeshRenderer& r, const Material* m,
                         bool transparent, int& part);
    void bake(StaticBatch& b);
    bool isTransparent(const Material* m) {
        return m && (m->color.a < 0.999f || (!m->texture.empty() && textures.hasAlpha(m->texture)));
    }
    void drawCamera(const Camera& camera);
    void drawSky(const Camera& camera);
    void setSceneUniforms(const Camera& camera);
    InstanceData instanceOf(const MeshItem& item) const;
    void drawInstances(const GlMesh& m, GLuint texture, glm::vec4 uv, std::size_t first,
                       std::size_t count);
    void drawBatchGroup(const StaticBatch& b, BatchGroup& g);
    void keepRasterisersBusy(bool now = false);
    bool drawnCoarse(const MeshItem& item, float depth) const;
    void placeWorldTexts(const Camera& camera, int viewportHeight);
    void drawWorldTexts();
    void clearDepthUnder(const Camera& camera, const glm::ivec4& viewport);
    float farFog(const Camera& camera) const;
    void drawScreen(World& world);
    void drawElement(GameObject& o);
    void drawFocus(const ScreenRect& r);
    void drawRect(const PixelRect& r, const glm::vec4& color, GLuint texture, glm::vec4 uv,
                  int fillMode = 0, float fill = 1.0f);
    void drawScreenText(const std::string& s, const PixelRect& r, int pixels, TextAlignment align,
                        const glm::vec4& color, bool wrap);
    void bindExactSampler();
    void screenProgramsForDrawable();
    void drawOverlay();
    void drawBanner();
    glm::vec2 scale() const {
        return {drawable.x / kReferenceWidth, drawable.y / kReferenceHeight};
    }
};

GlRenderer::GlRenderer() : s_(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
    if (!s_) return;
    if (s_->emptyVao) glDeleteVertexArrays(1, &s_->emptyVao);
    if (s_->frameBlock) glDeleteBuffers(1, &s_->frameBlock);
    if (s_->instanceBuffer) glDeleteBuffers(1, &s_->instanceBuffer);
    if (s_->warm.instance) glDeleteBuffers(1, &s_->warm.instance);
    if (s_->exactSampler) glDeleteSamplers(1, &s_->exactSampler);
    if (s_->scaled.framebuffer) glDeleteFramebuffers(1, &s_->scaled.framebuffer);
    if (s_->scaled.color) glDeleteRenderbuffers(1, &s_->scaled.color);
    if (s_->scaled.depth) glDeleteRenderbuffers(1, &s_->scaled.depth);
}

void GlRenderer::State::scaleUp(glm::ivec2 from, glm::ivec2 to) {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Cleared first, though the picture covers it: a tiling rasteriser (llvmpipe, most mobile
    // GPUs) then starts the window's tiles from the clear values instead of loading what the
    // last frame left in them. The depth is cleared for the views drawn over the picture.
    glViewport(0, 0, to.x, to.y);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlitFramebuffer(0, 0, from.x, from.y, 0, 0, to.x, to.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawable = to;
}

void GlRenderer::setRenderScale(float scale) {
    s_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.0f) : 1.0f;
}

float GlRenderer::renderScale() const {
    return s_->renderScale;
}

// The smaller picture of the world's views, made (or made again) at `size`.
bool GlRenderer::State::scaledTarget(glm::ivec2 size) {
    if (scaled.failed) return false;
    if (scaled.framebuffer && scaled.size == size) return true;
    if (!scaled.framebuffer) {
        glGenFramebuffers(1, &scaled.framebuffer);
        glGenRenderbuffers(1, &scaled.color);
        glGenRenderbuffers(1, &scaled.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, scaled.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, scaled.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaled.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaled.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        scaled.failed = true;
        Log::error("Renderer: the driver refused a ", size.x, "x", size.y,
                   " picture for the world's views; they are drawn at full resolution");
        return false;
    }
    scaled.size = size;
    return true;
}

// [Resources] The programs and meshes are made with the renderer; the pictures are uploaded
// between frames by prepare(), or at their first use if a frame needs them sooner, and their CPU
// copies go once uploaded.
std::unique_ptr<GlRenderer> GlRenderer::create(SdlWindow& window, std::string& error,
                                               std::vector<NamedTexture> pictures) {
    auto r = std::unique_ptr<GlRenderer>(new GlRenderer());
    State& s = *r->s_;
    s.window = &window;
    // Only the screen's programs are built here: the first frame (the loader's title over its
    // backdrop) needs nothing else, and the world's programs follow between frames.
    for (int t = 0; t < 2; ++t)
        for (int f = 0; f < 2; ++f) {
            const std::string defines = std::string("#define TEXTURED ") + char('0' + t) +
                                        "\n#define FILLED " + char('0' + f) + "\n";
            GlProgram& p = s.screen[t][f];
            if (!p.build("screen", defines, kScreenVertex, kScreenFragment, error)) return nullptr;
            p.use();
            GlProgram::set(p.at("uTexture"), 0);
            s.screenAt[t][f] = {p.at("uRect"),  p.at("uScreen"),   p.at("uUvRect"),
                                p.at("uColor"), p.at("uFillMode"), p.at("uFill")};
        }
    for (int kind = 0; kind < kMeshKinds; ++kind) {
        const auto k = static_cast<MeshKind>(kind);
        const auto i = static_cast<std::size_t>(k);
        s.fineData[i] = buildMesh(k);
        s.coarseData[i] = buildCoarseMesh(k);
        s.meshes[i] = std::make_unique<GlMesh>(s.fineData[i]);
        // Round shapes have a coarser form; flat ones are built the same either way.
        if (s.coarseData[i].indices.size() < s.fineData[i].indices.size())
            s.coarse[i] = std::make_unique<GlMesh>(s.coarseData[i]);
    }
    s.screenQuad = std::make_unique<GlMesh>(s.fineData[static_cast<std::size_t>(MeshKind::Quad)]);
    glGenVertexArrays(1, &s.emptyVao);
    glGenBuffers(1, &s.frameBlock);
    glBindBuffer(GL_UNIFORM_BUFFER, s.frameBlock);
    glBufferData(GL_UNIFORM_BUFFER, 64 + 7 * 16, nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, s.frameBlock);
    glGenBuffers(1, &s.instanceBuffer);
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

// The world's programs: made by prepare() after the first frame, or by the first view that has
// something to draw if that comes sooner. A driver that refuses them leaves the world undrawn,
// which is said once, while the screen's elements go on being drawn.
bool GlRenderer::State::worldProgramsReady() {
    if (worldPrograms != WorldPrograms::NotBuilt) return worldPrograms == WorldPrograms::Built;
    const std::string plain = "#define TEXTURED 0\n", textured = "#define TEXTURED 1\n";
    std::string error;
    if (!meshPlain.build("mesh", plain + kFrameBlock, kMeshVertex, kMeshFragment, error) ||
        !meshTextured.build("textured mesh", textured + kFrameBlock, kMeshVertex, kMeshFragment,
                            error) ||
        !skyProgram.build("sky", plain, kSkyVertex, kSkyFragment, error)) {
        Log::error("Renderer: the driver refused the world's programs; the world is not drawn: ",
                   error);
        worldPrograms = WorldPrograms::Failed;
        return false;
    }
    GlProgram::releaseCompiler();  // [Memory] every program is built
    meshPlain.bindBlock("Frame", 0);
    meshTextured.bindBlock("Frame", 0);
    meshTextured.use();
    GlProgram::set(meshTextured.at("uTexture"), 0);
    texturedUv = meshTextured.at("uUvTransform");
    skyProgram.use();
    GlProgram::set(skyProgram.at("uTexture"), 0);
    skyAt = {skyProgram.at("uRayX"), skyProgram.at("uRayY"), skyProgram.at("uRayZ"),
             skyProgram.at("uSkyFog"), skyProgram.at("uFogColor")};
    current = nullptr;
    worldPrograms = WorldPrograms::Built;
    return true;
}

void GlRenderer::offerPictures(std::vector<NamedTexture> pictures) {
    s_->textures.offer(std::move(pictures));
}

bool GlRenderer::prepare() {
    State& s = *s_;
    if (s.worldPrograms == State::WorldPrograms::NotBuilt) {
        s.worldProgramsReady();
        return true;
    }
    return s.textures.uploadOne() || s.textures.makeOne() || s.warmUpOne();
}

// [Warm-up] A software rasteriser (llvmpipe) compiles code for a program at its first draw in
// a state (the vertex layout, instanced or merged; blending; the kind of texture, tiled with
// mipmaps or clamped): 5 to 10 ms each, 30 to 40 ms in all for a ride's first frame, which
// would pay for every 3D one at once. So between frames, once the pictures are up, each
// program is drawn once in each state its frame pass draws it in, with every vertex on one
// point (no pixel is touched) into a one-pixel viewport: one draw a call, so that a frame pays
// for one compile at most. A frame sets all the state it draws with; the draws here leave the
// switches off, the depth writes on and the viewport whole.
bool GlRenderer::State::warmUpOne() {
    enum class Pass { Opaque, Transparent, Sky, Screen, ScreenFilled, Text };
    struct Draw {
        Pass pass;
        bool merged;
        int texture;  // into proceduralTextureNames(); -1: none
    };
    static const std::vector<Draw> kDraws = [] {
        std::vector<Draw> d;
        const int textures = static_cast<int>(proceduralTextureNames().size());
        for (Pass pass :
             {Pass::Opaque, Pass::Transparent, Pass::Sky, Pass::Screen, Pass::ScreenFilled})
            for (bool merged : {false, true}) {
                if (merged && pass != Pass::Opaque && pass != Pass::Transparent) continue;
                for (int t = pass == Pass::Sky ? 0 : -1; t < textures; ++t)
                    d.push_back({pass, merged, t});
            }
        // Text: its one-channel pictures through the exact sampler make variants of their own.
        d.push_back({Pass::Text, false, -1});
        return d;
    }();
    if (warm.next >= kDraws.size() || !worldProgramsReady()) return false;
    const Draw& d = kDraws[warm.next++];
    if (!warm.instance) {
        const InstanceData collapsed{glm::mat4(0.0f), glm::mat3(0.0f), glm::vec4(0.0f),
                                     glm::vec4(0.0f)};
        glGenBuffers(1, &warm.instance);
        glBindBuffer(GL_ARRAY_BUFFER, warm.instance);
        glBufferData(GL_ARRAY_BUFFER, sizeof collapsed, &collapsed, GL_STATIC_DRAW);
        warm.batch = std::make_unique<GlMesh>();
        warm.batch->upload(std::vector<BatchVertex>(3, BatchVertex{}), {0, 1, 2});
    }
    const GLuint texture =
        d.texture < 0 ? 0
                      : textures.get(std::string(
                            proceduralTextureNames()[static_cast<std::size_t>(d.texture)]));
    glViewport(0, 0, 1, 1);
    glActiveTexture(GL_TEXTURE0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    const bool blended = d.pass != Pass::Opaque && d.pass != Pass::Sky;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (d.pass == Pass::Text) {
        const TextCache::Texture* tex = textOk ? text.get("0", 16, 0, TextAlign::Left) : nullptr;
        if (tex) {
            glBindTexture(GL_TEXTURE_2D, tex->id);
            bindExactSampler();
            use(screen[1][0]);
            GlProgram::set(screenAt[1][0].rect, glm::vec4(0.0f));
            screenQuad->draw();
            glBindSampler(0, 0);
        }
    } else if (d.pass == Pass::Screen || d.pass == Pass::ScreenFilled) {
        const int f = d.pass == Pass::ScreenFilled ? 1 : 0;
        use(screen[texture ? 1 : 0][f]);
        GlProgram::set(screenAt[texture ? 1 : 0][f].rect, glm::vec4(0.0f));
        screenQuad->draw();
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(d.pass == Pass::Opaque ? GL_TRUE : GL_FALSE);
        if (d.pass == Pass::Sky) {
            // The sky's one triangle covers the viewport: its pixel is painted over by the
            // next frame, which paints or clears every pixel.
            use(skyProgram);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CCW);
            use(texture ? meshTextured : meshPlain);
            if (d.merged) {
                for (GLuint c = 0; c < 4; ++c)
                    glVertexAttrib4f(kModelAttribute + c, 0.0f, 0.0f, 0.0f, 0.0f);
                for (GLuint c = 0; c < 3; ++c)
                    glVertexAttrib3f(kNormalMatrixAttribute + c, 0.0f, 0.0f, 0.0f);
                warm.batch->drawRuns({3}, {nullptr});
            } else {
                mesh(MeshKind::Box).drawInstanced(warm.instance, 0, 1);
            }
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, drawable.x, drawable.y);
    return true;
}

const RenderStats& GlRenderer::stats() const {
    return s_->stats;
}
FrameStats& GlRenderer::frameStats() {
    return s_->run;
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
    // Once for a press, however many frames are drawn between two of the world's steps.
    if (world.input().getKeyDown("f3") && s.overlayToggledAt != world.time().frameCount) {
        s.overlay = !s.overlay;
        s.overlayToggledAt = world.time().frameCount;
    }
    s.stats = {};
    s.flushedAt = 0;
    ++s.frame;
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
    // The world's views are the leading ones that paint their own background; the views
    // drawn over them (the interface's controls) begin at the first that keeps what is there.
    // (Views hosted by screen elements are drawn with them, at full resolution.)
    std::size_t worldViews = 0;
    bool anyWorldView = false;
    for (; worldViews < cameras.size(); ++worldViews) {
        const Camera& c = *cameras[worldViews];
        if (c.screenHost.get()) continue;
        if (c.clearFlags == CameraClearFlags::Depth || c.clearFlags == CameraClearFlags::Nothing)
            break;
        anyWorldView = true;
    }
    const glm::ivec2 full = s.drawable;
    const glm::ivec2 reduced =
        glm::max(glm::ivec2(glm::round(glm::vec2(full) * s.renderScale)), glm::ivec2(1));
    const bool scaledDown = reduced != full && anyWorldView && s.scaledTarget(reduced);
    if (scaledDown) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.scaled.framebuffer);
        s.drawable = reduced;
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, s.drawable.x, s.drawable.y);
    glDepthMask(GL_TRUE);
    if (!firstPaintsAll) {
        glClearColor(0.05f, 0.05f, 0.06f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    s.collect(world);
    s.hosted.clear();
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const Camera* camera = cameras[i];
        if (scaledDown && i == worldViews) {
            // The world's picture, scaled up to the window; the views over it are drawn at the
            // window's own resolution, on a depth buffer each clears where it draws.
            s.scaleUp(reduced, full);
        }
        if (camera->screenHost.get())
            s.hosted.push_back(camera);
        else
            s.drawCamera(*camera);
    }
    if (scaledDown && s.drawable != full) s.scaleUp(reduced, full);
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
        if (s.overlay) s.shownRun = s.run.summary();
        s.windowStart = seconds(end);
        s.sumInterval = s.sumRender = 0;
        s.windowFrames = 0;
    }
    if (s.overlay) s.drawOverlay();
    if (!s.banner.empty()) s.drawBanner();
    s.run.addFrame(1000.0 * interval, s.stats.drawCalls, s.stats.triangles);
    s.text.endFrame();
}

// Gathers what can be drawn this frame: renderers of active objects and the scene's light.
void GlRenderer::State::collect(World& world) {
    items.clear();
    texts.clear();
    roots.clear();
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
            auto* sb = mr || tm || li || rs ? nullptr : dynamic_cast<StaticBatchRoot*>(component);
            if (!mr && !tm && !li && !rs && !sb) continue;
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
            if (sb) {
                roots.push_back(&o);
                continue;
            }
            if (!placed) {
                model = o.transform().localToWorld();
                placed = true;
            }
            if (mr) {
                if (!mr->isVisible()) continue;
                const Material* m = mr->sharedMaterial.get();
                items.push_back({mr, model, o.layer, isTransparent(m)});
            } else if (!tm->text.empty()) {
                texts.push_back({tm, model, o.layer});
            }
        }
    }
    if (!settings) settings = &defaults;
    // Every live root's merge is made (or made anew) here, whether or not any of it shows yet,
    // so that the work falls in the first frame of a scene rather than when a segment comes
    // into view.
    for (const GameObject* root : roots) {
        StaticBatch& b = batches[root->id()];
        b.rootObject = root;
        b.rootModel = root->transform().localToWorld();
        for (auto& [material, look] : b.looks)
            if (!(lookOf(*material) == look)) {
                ++b.materialChanges[material.get()];
                b.stale = true;
            }
        if (b.stale || b.root != root->id()) {
            b.root = root->id();
            bake(b);
        }
        b.seen = frame;
    }
    if (!roots.empty())
        for (MeshItem& item : items)
            item.batch = batchOf(item.renderer->gameObject(), *item.renderer,
                                 item.renderer->sharedMaterial.get(), item.transparent, item.part);
    // A root gone for a while (destroyed, or its scene left) takes its merged meshes along.
    std::erase_if(batches, [&](const auto& kv) { return frame - kv.second.seen > 600; });
}

// [Static batches] The merged meshes of a root are made in the first frame that finds it, and
// made again when a part no longer matches what was merged (moved, its material changed or
// swapped); a part that did so twice, or a material that changed twice, stays out of the next
// merge and is drawn on its own.
StaticBatch* GlRenderer::State::batchOf(const GameObject& o, const MeshRenderer& r,
                                        const Material* m, bool transparent, int& part) {
    const GameObject* root = nullptr;
    for (const Transform* t = o.transform().parent(); t && !root; t = t->parent())
        if (std::find(roots.begin(), roots.end(), &t->gameObject()) != roots.end())
            root = &t->gameObject();
    if (!root) return nullptr;
    StaticBatch& b = batches[root->id()];
    const auto it = b.byRenderer.find(&r);
    if (it == b.byRenderer.end()) return nullptr;
    const BatchPart& p = b.parts[static_cast<std::size_t>(it->second)];
    if (p.object != o.id() || p.kind != r.mesh || p.material != m || transparent ||
        relativeTo(*root, o) != p.relative) {
        ++b.moves[&r];
        b.stale = true;
        return nullptr;
    }
    part = it->second;
    return &b;
}

void GlRenderer::State::bake(StaticBatch& b) {
    static const Material kPlain;
    const Uint64 began = SDL_GetPerformanceCounter();
    b.stale = false;
    b.parts.clear();
    b.byRenderer.clear();
    b.groups.clear();
    b.looks.clear();
    struct Candidate {
        const GameObject* object;
        const MeshRenderer* renderer;
        MaterialPtr material;
        glm::mat4 relative;
    };
    std::vector<Candidate> found;
    std::vector<const Transform*> stack;
    for (const Transform* child : b.rootObject->transform().children()) stack.push_back(child);
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& o = t->gameObject();
        if (o.destroyRequested()) continue;
        for (const Transform* child : t->children()) stack.push_back(child);
        for (const auto& c : o.components()) {
            const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (!r || r->destroyRequested()) continue;
            const Material* m = r->sharedMaterial.get();
            // A colour or emission outside 0..1 would be clipped by the packed vertex.
            if (isTransparent(m) || b.moves[r] >= 2 || (m && b.materialChanges[m] >= 2) ||
                (m && !(fitsUnit(m->color) && fitsUnit(glm::vec4(m->emissive, 1.0f)))))
                continue;
            found.push_back({&o, r, r->sharedMaterial, relativeTo(*b.rootObject, o)});
        }
    }
    // Nearest first along the road, so that a run of parts fills the depth buffer front to back
    // for a camera looking along it.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
        return x.relative[3][2] < y.relative[3][2];
    });
    struct Building {
        std::vector<BatchVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    std::vector<Building> building;
    for (const Candidate& c : found) {
        const Material& m = c.material ? *c.material : kPlain;
        const glm::vec4 uv(m.textureScale(), m.textureOffset());
        int group = -1;
        for (std::size_t g = 0; g < b.groups.size(); ++g)
            if (b.groups[g].texture == m.texture && b.groups[g].uv == uv)
                group = static_cast<int>(g);
        if (group < 0) {
            group = static_cast<int>(b.groups.size());
            b.groups.emplace_back();
            b.groups.back().owner = &b;
            b.groups.back().texture = m.texture;
            b.groups.back().uv = uv;
            building.emplace_back();
        }
        b.byRenderer[c.renderer] = static_cast<int>(b.parts.size());
        b.parts.push_back({c.object->id(), c.renderer, c.material.get(), c.renderer->mesh,
                           c.relative, group, 0, 0, 0, 0});
        if (c.material && std::none_of(b.looks.begin(), b.looks.end(),
                                       [&](const auto& l) { return l.first == c.material; }))
            b.looks.emplace_back(c.material, lookOf(*c.material));
    }
    // Each group: the fine shapes of its parts, then the coarse ones of its round parts. The
    // lists are sized first: grown by doubling, they would hold up to twice their vertices (and
    // the old and new copy at once) at the moment the driver takes its own copy.
    std::vector<std::pair<std::size_t, std::size_t>> sizes(building.size());  // vertices, indices
    for (const BatchPart& p : b.parts) {
        const auto kind = static_cast<std::size_t>(p.kind);
        auto& [vertices, indices] = sizes[static_cast<std::size_t>(p.group)];
        vertices += fineData[kind].vertices.size();
        indices += fineData[kind].indices.size();
        if (coarse[kind]) {
            vertices += coarseData[kind].vertices.size();
            indices += coarseData[kind].indices.size();
        }
    }
    for (std::size_t g = 0; g < building.size(); ++g) {
        building[g].vertices.reserve(sizes[g].first);
        building[g].indices.reserve(sizes[g].second);
    }
    for (int pass = 0; pass < 2; ++pass)
        for (BatchPart& p : b.parts) {
            const auto kind = static_cast<std::size_t>(p.kind);
            const bool round = coarse[kind] != nullptr;
            if (pass == 1 && !round) {
                p.coarseFirst = p.fineFirst;
                p.coarseCount = p.fineCount;
                continue;
            }
            const MeshData& shape = pass == 0 ? fineData[kind] : coarseData[kind];
            Building& into = building[static_cast<std::size_t>(p.group)];
            const Material& m = p.material ? *p.material : kPlain;
            const glm::mat3 normals = normalMatrixOf(p.relative);
            const std::uint32_t color = packUnit(m.color);
            const std::uint32_t emissive = packUnit(glm::vec4(m.emissive, m.unlit ? 1.0f : 0.0f));
            const auto base = static_cast<std::uint32_t>(into.vertices.size());
            const auto first = static_cast<GLsizei>(into.indices.size());
            for (std::size_t v = 0; v < shape.vertices.size(); ++v) {
                const MeshVertex& at = shape.vertices[v];
                into.vertices.push_back(
                    {glm::vec3(p.relative * glm::vec4(at.position, 1.0f)),
                     packNormal(normals * at.normal), at.uv,
                     shape.colors.empty() ? color : packUnit(m.color * shape.colors[v]), emissive});
            }
            for (std::uint32_t i : shape.indices) into.indices.push_back(base + i);
            const auto count = static_cast<GLsizei>(shape.indices.size());
            if (pass == 0) {
                p.fineFirst = first;
                p.fineCount = count;
            } else {
                p.coarseFirst = first;
                p.coarseCount = count;
            }
        }
    std::size_t vertices = 0;
    for (std::size_t g = 0; g < b.groups.size(); ++g) {
        b.groups[g].mesh = std::make_unique<GlMesh>();
        b.groups[g].mesh->upload(building[g].vertices, building[g].indices);
        vertices += building[g].vertices.size();
    }
    Log::line("Renderer: ", b.rootObject->name, "'s ", b.parts.size(), " parts merged into ",
              b.groups.size(), " meshes of ", vertices, " vertices in ",
              std::lround(1000.0 * seconds(SDL_GetPerformanceCounter() - began)), " ms");
}

void GlRenderer::State::drawCamera(const Camera& camera) {
    const ViewportRect r = camera.pixelRectFraction();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const int x0 = static_cast<int>(std::lround(r.x * drawable.x));
    const int y0 = static_cast<int>(std::lround(r.y * drawable.y));
    const int x1 = static_cast<int>(std::lround((r.x + r.width) * drawable.x));
    const int y1 = static_cast<int>(std::lround((r.y + r.height) * drawable.y));
    if (x1 <= x0 || y1 <= y0) return;
    ++stats.cameras;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    const Frustum frustum = camera.frustum();
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    auto shows = [&](const MeshItem& it) {
        return camera.drawsLayer(it.layer) &&
               frustum.intersects(Bounds::transformed(it.model, it.renderer->localBoundsMin(),
                                                      it.renderer->localBoundsMax()));
    };
    auto depthOf = [&](const MeshItem& it) {
        return glm::dot(glm::vec3(it.model[3]) - eye, forward);
    };
    orthographic = camera.orthographic;
    pixelsPerUnit =
        orthographic
            ? (y1 - y0) / (2.0f * std::max(camera.orthographicSize, 1e-4f))
            : (y1 - y0) /
                  (2.0f *
                   std::tan(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f));
    textInstances.clear();
    textTextures.clear();
    if (textOk) placeWorldTexts(camera, y1 - y0);

    // A sky that the fog hides completely is the fog's colour: the clear paints it, and the
    // sky pass is left out.
    const bool skyIsFog = camera.clearFlags == CameraClearFlags::Skybox && farFog(camera) >= 1.0f;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // Otherwise the sky is drawn after the opaque meshes, only where they left the far
            // depth.
            if (skyIsFog) {
                glClearColor(settings->fogColor.r, settings->fogColor.g, settings->fogColor.b,
                             1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            break;
        case CameraClearFlags::SolidColor: {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            clearDepthUnder(camera, {x0, y0, x1, y1});
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    // A view with nothing of its own to draw (the loader's first frame has one) needs none of
    // the world's programs.
    const bool drawsSky = camera.clearFlags == CameraClearFlags::Skybox && !skyIsFog;
    if (items.empty() && textInstances.empty() && !drawsSky) return;
    if (!worldProgramsReady()) return;
    setSceneUniforms(camera);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    // [Opaque] Parts of merged meshes go to their group's runs; other meshes are gathered by
    // shape, level of detail and texture and drawn instanced. The draws go nearest first, each
    // group's instances too, so that hidden surfaces fail the depth test before shading.
    static const std::string kNoTexture;
    groups.clear();
    std::vector<BatchGroup*> used;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MeshItem& it = items[i];
        if (it.transparent || !shows(it)) continue;
        const float depth = depthOf(it);
        if (it.batch) {
            const BatchPart& p = it.batch->parts[static_cast<std::size_t>(it.part)];
            BatchGroup& g = it.batch->groups[static_cast<std::size_t>(p.group)];
            const bool small = p.coarseFirst != p.fineFirst && drawnCoarse(it, depth);
            if (g.runs.empty()) {
                used.push_back(&g);
                g.nearest = depth;
            }
            g.runs.emplace_back(small ? p.coarseFirst : p.fineFirst,
                                small ? p.coarseCount : p.fineCount);
            g.nearest = std::min(g.nearest, depth);
            continue;
        }
        const Material* m = it.renderer->sharedMaterial.get();
        const std::string* texture = m ? &m->texture : &kNoTexture;
        const glm::vec4 uv =
            m ? glm::vec4(m->textureScale(), m->textureOffset()) : glm::vec4(1, 1, 0, 0);
        const MeshKind kind = it.renderer->mesh;
        const bool small = coarse[static_cast<std::size_t>(kind)] && drawnCoarse(it, depth);
        InstanceGroup* group = nullptr;
        for (InstanceGroup& g : groups)
            if (g.kind == kind && g.coarse == small && *g.texture == *texture && g.uv == uv) {
                group = &g;
                break;
            }
        if (!group) {
            groups.push_back({kind, small, texture, uv, depth, {}, 0});
            group = &groups.back();
        }
        group->members.emplace_back(depth, i);
        group->nearest = std::min(group->nearest, depth);
    }
    // Draw order: (depth, group) with merged groups numbered after the instanced ones. The
    // groups of one root go together, at its nearest part, textured ones first: where scenery
    // has coplanar faces (a kerb's top under the pavement's edge) the untextured one has
    // always been drawn over it, as the parts were made in that order.
    sorted.clear();
    for (std::size_t g = 0; g < groups.size(); ++g) sorted.emplace_back(groups[g].nearest, g);
    for (BatchGroup* g : used)
        for (BatchGroup& other : g->owner->groups)
            if (!other.runs.empty()) g->nearest = std::min(g->nearest, other.nearest);
    std::stable_sort(used.begin(), used.end(), [](const BatchGroup* a, const BatchGroup* b) {
        return a->texture.empty() < b->texture.empty();
    });
    for (std::size_t g = 0; g < used.size(); ++g)
        sorted.emplace_back(used[g]->nearest, groups.size() + g);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    instances.clear();
    for (InstanceGroup& g : groups) {
        std::stable_sort(g.members.begin(), g.members.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        g.first = instances.size();
        for (const auto& [d, i] : g.members) instances.push_back(instanceOf(items[i]));
    }
    if (!instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                     instances.data(), GL_STREAM_DRAW);
    }
    for (const auto& [d, k] : sorted) {
        if (k < groups.size()) {
            const InstanceGroup& g = groups[k];
            const auto kind = static_cast<std::size_t>(g.kind);
            drawInstances(g.coarse ? *coarse[kind] : *meshes[kind],
                          g.texture->empty() ? 0 : textures.get(*g.texture), g.uv, g.first,
                          g.members.size());
        } else {
            BatchGroup& g = *used[k - groups.size()];
            drawBatchGroup(*g.owner, g);
        }
        keepRasterisersBusy();
    }
    for (BatchGroup* g : used) g->runs.clear();
    if (drawsSky) drawSky(camera);

    // [Transparent] back to front, without writing depth.
    sorted.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].transparent && shows(items[i])) sorted.emplace_back(depthOf(items[i]), i);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (!sorted.empty()) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        instances.clear();
        for (const auto& [d, i] : sorted) instances.push_back(instanceOf(items[i]));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                     instances.data(), GL_STREAM_DRAW);
        for (std::size_t n = 0; n < sorted.size(); ++n) {
            const MeshItem& it = items[sorted[n].second];
            const Material* m = it.renderer->sharedMaterial.get();
            const auto kind = static_cast<std::size_t>(it.renderer->mesh);
            const bool small = coarse[kind] && drawnCoarse(it, sorted[n].first);
            drawInstances(
                small ? *coarse[kind] : *meshes[kind],
                m && !m->texture.empty() ? textures.get(m->texture) : 0,
                m ? glm::vec4(m->textureScale(), m->textureOffset()) : glm::vec4(1, 1, 0, 0), n, 1);
        }
    }

    // [World texts] readable from both sides, after the transparent meshes.
    glDisable(GL_CULL_FACE);
    drawWorldTexts();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    keepRasterisersBusy(true);  // the view's last slice, shaded while the screen's are made
}

void GlRenderer::State::drawSky(const Camera& camera) {
    GlProgram& p = use(skyProgram);
    (void)p;
    const Transform& t = camera.transform();
    glm::vec3 across(0.0f), up(0.0f);
    if (!camera.orthographic) {
        const float tanY =
            std::tan(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
        across = t.right() * (tanY * camera.aspect());
        up = t.up() * tanY;
    }
    GlProgram::set(skyAt.rayX, across);
    GlProgram::set(skyAt.rayY, up);
    GlProgram::set(skyAt.rayZ, t.forward());
    // The mesh shader's fog at the far plane's depth.
    GlProgram::set(skyAt.fog, farFog(camera));
    GlProgram::set(skyAt.fogColor, settings->fogColor);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.get(settings->skyTexture));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    ++stats.triangles;
}

// How much fog lies between the camera and its far plane: the sky's share of the fog colour.
float GlRenderer::State::farFog(const Camera& camera) const {
    if (!settings->fog) return 0.0f;
    const float start = std::max(settings->fogStartDistance, 0.0f);
    const float end = std::max(settings->fogEndDistance, start + 0.001f);
    return std::clamp((camera.farClipPlane - start) / (end - start), 0.0f, 1.0f);
}

// [Depth-only clears] A camera drawn over another (an interface camera over the world) needs
// cleared depth only where its own meshes and texts can land: the depth is cleared in their
// screen rectangles, each a small scissored clear, which costs a software rasteriser far less
// than clearing the whole screen. Nothing to draw, nothing cleared; a shape that reaches behind
// the camera (no bounded rectangle) clears the viewport.
void GlRenderer::State::clearDepthUnder(const Camera& camera, const glm::ivec4& viewport) {
    const glm::mat4 viewProjection = camera.viewProjectionMatrix();
    const Frustum frustum = camera.frustum();
    const glm::vec2 origin(viewport.x, viewport.y),
        size(viewport.z - viewport.x, viewport.w - viewport.y);
    depthRects.clear();
    bool whole = false;
    // The pixels a box (its corners under `model`) can cover, 1 pixel wider all round.
    auto cover = [&](const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi) {
        glm::vec2 a(std::numeric_limits<float>::max()), b(std::numeric_limits<float>::lowest());
        for (int c = 0; c < 8; ++c) {
            const glm::vec3 corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y,
                                   (c & 4) ? hi.z : lo.z);
            const glm::vec4 clip = viewProjection * model * glm::vec4(corner, 1.0f);
            if (!(clip.w > 1e-6f)) {
                whole = true;
                return;
            }
            const glm::vec2 pixel = origin + (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * size;
            a = glm::min(a, pixel);
            b = glm::max(b, pixel);
        }
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
            !std::isfinite(b.y)) {
            whole = true;
            return;
        }
        const glm::ivec4 r(std::max(viewport.x, static_cast<int>(std::floor(a.x)) - 1),
                           std::max(viewport.y, static_cast<int>(std::floor(a.y)) - 1),
                           std::min(viewport.z, static_cast<int>(std::ceil(b.x)) + 1),
                           std::min(viewport.w, static_cast<int>(std::ceil(b.y)) + 1));
        if (r.x < r.z && r.y < r.w) depthRects.push_back(r);
    };
    for (const MeshItem& it : items) {
        if (whole) break;
        if (!camera.drawsLayer(it.layer)) continue;
        const glm::vec3 lo = it.renderer->localBoundsMin(), hi = it.renderer->localBoundsMax();
        if (frustum.intersects(Bounds::transformed(it.model, lo, hi))) cover(it.model, lo, hi);
    }
    for (const InstanceData& t : textInstances) {
        if (whole) break;
        cover(t.model, glm::vec3(-0.5f, -0.5f, 0.0f), glm::vec3(0.5f, 0.5f, 0.0f));
    }
    if (whole) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Overlapping rectangles become one; a great many become their bounding rectangle.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < depthRects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < depthRects.size(); ++j) {
                glm::ivec4& p = depthRects[i];
                const glm::ivec4& q = depthRects[j];
                if (p.x > q.z || q.x > p.z || p.y > q.w || q.y > p.w) continue;
                p = glm::ivec4(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.z, q.z),
                               std::max(p.w, q.w));
                depthRects.erase(depthRects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
    constexpr std::size_t kMostClears = 12;
    if (depthRects.size() > kMostClears) {
        glm::ivec4 all = depthRects.front();
        for (const glm::ivec4& r : depthRects)
            all = glm::ivec4(glm::min(glm::ivec2(all), glm::ivec2(r)),
                             glm::max(glm::ivec2(all.z, all.w), glm::ivec2(r.z, r.w)));
        depthRects.assign(1, all);
    }
    for (const glm::ivec4& r : depthRects) {
        glScissor(r.x, r.y, r.z - r.x, r.w - r.y);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glScissor(viewport.x, viewport.y, viewport.z - viewport.x, viewport.w - viewport.y);
}

// The frame's figures for the mesh programs: one small upload per camera.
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
    struct {
        glm::mat4 viewProjection;
        glm::vec4 cameraPosition, cameraForward, lightDirection, lightColor, ambient, fog, fogColor;
    } block{camera.viewProjectionMatrix(),
            glm::vec4(camera.transform().position(), 0.0f),
            glm::vec4(camera.transform().forward(), 0.0f),
            glm::vec4(glm::normalize(direction), 0.0f),
            glm::vec4(color, 0.0f),
            glm::vec4(settings->ambientLight, 0.0f),
            glm::vec4(start, 1.0f / (end - start), settings->fog ? 1.0f : 0.0f, 0.0f),
            glm::vec4(settings->fogColor, 0.0f)};
    static_assert(sizeof(block) == 64 + 7 * 16, "the Frame block's std140 layout");
    glBindBuffer(GL_UNIFORM_BUFFER, frameBlock);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(block), &block);
}

InstanceData GlRenderer::State::instanceOf(const MeshItem& item) const {
    static const Material kPlain;
    const Material& m = item.renderer->sharedMaterial ? *item.renderer->sharedMaterial : kPlain;
    return {item.model, normalMatrixOf(item.model), m.color,
            glm::vec4(m.emissive, m.unlit ? 1.0f : 0.0f)};
}

void GlRenderer::State::drawInstances(const GlMesh& m, GLuint texture, glm::vec4 uv,
                                      std::size_t first, std::size_t count) {
    if (texture && !textures.plainWhite(texture)) {
        use(meshTextured);
        GlProgram::set(texturedUv, uv);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        use(meshPlain);
    }
    m.drawInstanced(instanceBuffer, first, static_cast<GLsizei>(count));
    stats.meshes += static_cast<int>(count);
    ++stats.drawCalls;
    stats.triangles +=
        static_cast<std::int64_t>(m.indexCount() / 3) * static_cast<std::int64_t>(count);
}

void GlRenderer::State::drawBatchGroup(const StaticBatch& b, BatchGroup& g) {
    std::sort(g.runs.begin(), g.runs.end());
    g.counts.clear();
    g.offsets.clear();
    GLsizei end = -1;
    for (const auto& [first, count] : g.runs) {
        if (first == end)
            g.counts.back() += count;  // joins the run before it
        else {
            g.counts.push_back(count);
            g.offsets.push_back(g.mesh->indexOffset(first));
        }
        end = first + count;
        stats.triangles += count / 3;
    }
    const GLuint texture = g.texture.empty() ? 0 : textures.get(g.texture);
    if (texture && !textures.plainWhite(texture)) {
        use(meshTextured);
        GlProgram::set(texturedUv, g.uv);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        use(meshPlain);
    }
    // The root's placement, the same for every vertex of the draw.
    const glm::mat3 normals = normalMatrixOf(b.rootModel);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4fv(kModelAttribute + c, &b.rootModel[static_cast<int>(c)][0]);
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib3fv(kNormalMatrixAttribute + c, &normals[static_cast<int>(c)][0]);
    g.mesh->drawRuns(g.counts, g.offsets);
    stats.meshes += static_cast<int>(g.runs.size());
    ++stats.drawCalls;
}

// A software rasteriser (llvmpipe) shades the pixels of what it was given only when it is
// flushed, and then on its own threads, while the thread that calls GL runs the vertex work and
// sorts triangles into tiles. Handing it the frame in slices of a few thousand triangles lets
// the two overlap instead of taking turns: on two rendering threads the ride's frame shortens by
// about a sixth for the same work. A GPU's driver takes a flush as a hint and loses nothing.
void GlRenderer::State::keepRasterisersBusy(bool now) {
    constexpr std::int64_t kSliceTriangles = 3000;
    if (stats.triangles == flushedAt || (!now && stats.triangles - flushedAt < kSliceTriangles))
        return;
    glFlush();
    flushedAt = stats.triangles;
}

bool GlRenderer::State::drawnCoarse(const MeshItem& item, float depth) const {
    const MeshKind kind = item.renderer->mesh;
    if (!coarse[static_cast<std::size_t>(kind)]) return false;  // not a round shape
    if (!orthographic && depth <= 1e-3f) return false;
    const Bounds b = Bounds::transformed(item.model, item.renderer->localBoundsMin(),
                                         item.renderer->localBoundsMax());
    const float diameter = 2.0f * std::max({b.extents.x, b.extents.y, b.extents.z}) * pixelsPerUnit;
    const float onScreen = orthographic ? diameter : diameter / depth;
    return std::isfinite(onScreen) && onScreen < kCoarseBelowPixels;
}

// The camera's world texts: each one's quad and texture, ready to draw.
void GlRenderer::State::placeWorldTexts(const Camera& camera, int viewportHeight) {
    for (const TextItem& item : texts) {
        if (!camera.drawsLayer(item.layer)) continue;
        const TextMesh& t = *item.text;
        const float lineWorld = std::abs(t.characterSize * t.fontSize / 10.0f);
        if (lineWorld <= 0.0f || !std::isfinite(lineWorld)) continue;
        // How many pixels a line covers where the camera shows it picks the texture's size.
        const glm::vec3 at(item.model[3]);
        const float scaleY = glm::length(glm::vec3(item.model[1]));
        float pixelsPerUnit = 0;
        if (camera.orthographic) {
            pixelsPerUnit = viewportHeight / (2.0f * std::max(camera.orthographicSize, 1e-4f));
        } else {
            const float depth =
                glm::dot(at - camera.transform().position(), camera.transform().forward());
            if (depth <= camera.nearClipPlane) continue;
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
        if (!tex) continue;
        const float unitsPerPixel = lineWorld / static_cast<float>(text.lineSkip(pixels));
        const float w = tex->width * unitsPerPixel, h = tex->height * unitsPerPixel;
        // The anchor names the point of the text that sits at the object.
        const TextAlign ha = horizontalOf(t.anchor);
        const int va = verticalOf(t.anchor);
        const float cx = ha == TextAlign::Left    ? w * 0.5f
                         : ha == TextAlign::Right ? -w * 0.5f
                                                  : 0.0f;
        const float cy = va == 0 ? -h * 0.5f : va == 2 ? h * 0.5f : 0.0f;
        const glm::mat4 model =
            glm::scale(glm::translate(item.model, glm::vec3(cx, cy, 0.0f)), glm::vec3(w, h, 1.0f));
        textInstances.push_back(
            {model, glm::mat3(1.0f), t.color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)});
        textTextures.push_back(tex->id);
    }
}

void GlRenderer::State::drawWorldTexts() {
    if (textInstances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(textInstances.size() * sizeof(InstanceData)),
                 textInstances.data(), GL_STREAM_DRAW);
    for (std::size_t n = 0; n < textTextures.size(); ++n) {
        // Texture rows run from the top.
        drawInstances(mesh(MeshKind::Quad), textTextures[n], glm::vec4(1.0f, -1.0f, 0.0f, 1.0f), n,
                      1);
        --stats.meshes;
        ++stats.texts;
    }
}

// [Screen elements] in drawing order (ui.h): roots by sort order, then creation order, parents
// before children; the focus outline right over its button's root, so that layers above cover
// it as they cover the button.
void GlRenderer::State::drawScreen(World& world) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    screenProgramsForDrawable();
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
    for (const Camera* camera : hosted)
        if (camera->screenHost.get() == &o) {
            drawCamera(*camera);
            // Back to the screen pass's state.
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, drawable.x, drawable.y);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glActiveTexture(GL_TEXTURE0);
            glBindVertexArray(0);
        }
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
    if (textures.plainWhite(texture)) texture = 0;
    const int t = texture ? 1 : 0, f = fillMode ? 1 : 0;
    use(screen[t][f]);
    const ScreenUniforms& at = screenAt[t][f];
    GlProgram::set(at.rect, glm::vec4(r.x, r.y, r.w, r.h));
    GlProgram::set(at.color, color);
    if (texture) GlProgram::set(at.uvRect, uv);
    if (fillMode) {
        GlProgram::set(at.fillMode, fillMode);
        GlProgram::set(at.fill, fill);
    }
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    screenQuad->draw();
    ++stats.drawCalls;
    stats.triangles += 2;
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
    // Whole pixels keep the glyphs sharp. Texel and pixel centres then meet, so the nearest
    // texel is what filtering would give, at a fraction of a software rasteriser's cost.
    bindExactSampler();
    drawRect({std::round(x), std::round(y), w, h}, color, tex->id, {0, 0, 1, 1});
    glBindSampler(0, 0);
    ++stats.texts;
}

void GlRenderer::State::bindExactSampler() {
    if (!exactSampler) {
        glGenSamplers(1, &exactSampler);
        glSamplerParameteri(exactSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(exactSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(exactSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(exactSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindSampler(0, exactSampler);
}

// The screen-element programs told the drawable's size, for text drawn outside the screen pass.
void GlRenderer::State::screenProgramsForDrawable() {
    for (int t = 0; t < 2; ++t)
        for (int f = 0; f < 2; ++f) {
            use(screen[t][f]);
            GlProgram::set(screenAt[t][f].screen, glm::vec2(drawable));
        }
}

void GlRenderer::State::drawOverlay() {
    if (!textOk) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    screenProgramsForDrawable();
    char line[512];
    const FrameStats::Summary& r = shownRun;
    std::snprintf(line, sizeof line,
                  "%.1f fps   frame %.2f ms   render %.2f ms\nobjects %d   meshes %d   texts %d   "
                  "draws %d   triangles %lld   cameras %d\nrun: %lld frames   frame mean %.2f   "
                  "p50 %.2f   p99 %.2f   max %.2f ms\ndraws mean %.1f max %d   triangles mean %.0f "
                  "max %lld   peak memory %.1f MB   first frame %.0f ms",
                  shownFps, shownFrameMs, shownRenderMs, stats.objects, stats.meshes, stats.texts,
                  stats.drawCalls, static_cast<long long>(stats.triangles), stats.cameras, r.frames,
                  r.meanMs, r.p50Ms, r.p99Ms, r.maxMs, r.drawCallsMean, r.drawCallsMax,
                  r.trianglesMean, static_cast<long long>(r.trianglesMax),
                  r.peakMemoryKb ? static_cast<double>(*r.peakMemoryKb) / 1024.0 : 0.0,
                  r.firstFrameMs.value_or(0.0));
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
    screenProgramsForDrawable();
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
