#include "engine/camera_system.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"

namespace engine {

namespace {

bool finite(const glm::mat4& m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(m[i][j])) return false;
    return true;
}

}  // namespace

CameraSystem::CameraSystem(World& world)
    : world_(world), screenSize_(kReferenceWidth, kReferenceHeight) {}

CameraSystem::~CameraSystem() {
    for (Camera* c : cameras_) c->system_ = nullptr;
}

void CameraSystem::addCamera(Camera& c) {
    c.system_ = this;
    cameras_.push_back(&c);
}

void CameraSystem::removeCamera(Camera& c) {
    std::erase(cameras_, &c);
    c.system_ = nullptr;
}

void CameraSystem::setScreenSize(glm::vec2 pixels) {
    if (pixels.x >= 1.0f && pixels.y >= 1.0f && std::isfinite(pixels.x) && std::isfinite(pixels.y))
        screenSize_ = pixels;
}

Camera* CameraSystem::main() const {
    for (Camera* c : cameras_)
        if (c->gameObject().tag == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> CameraSystem::camerasByDepth() const {
    std::vector<Camera*> out = cameras_;
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

MeshRenderer* CameraSystem::asRenderer(Component& c) {
    return c.meshRenderer_ ? static_cast<MeshRenderer*>(&c) : nullptr;
}

void CameraSystem::updateVisibility() {
    struct View {
        Frustum frustum;
        std::uint32_t mask;
    };
    std::vector<View> views;
    views.reserve(cameras_.size());
    for (const Camera* c : cameras_) {
        const ViewportRect r = c->pixelRectFraction();
        if (r.width <= 0.0f || r.height <= 0.0f || c->cullingMask == 0) continue;
        const glm::mat4 vp = c->viewProjectionMatrix();
        if (finite(vp)) views.push_back({Frustum::fromMatrix(vp), c->cullingMask});
    }

    // [Pass] Every renderer gets its flag; an object with a visible one is marked in view, and
    // so are its ancestors. The walk up stops at the first one already marked in this pass, so
    // each object is marked at most once.
    const std::uint32_t pass = ++pass_;
    bool marked = false;
    for (const auto& owned : world_.objects()) {
        GameObject& o = *owned;
        if (!o.hadMeshRenderer_) continue;
        int active = -1;  // looked up at the first renderer: most objects have none
        bool anyVisible = false;
        for (const auto& component : o.components()) {
            MeshRenderer* r = asRenderer(*component);
            if (!r) continue;
            if (active < 0) active = o.activeInHierarchy() ? 1 : 0;
            bool visible = false;
            if (active && r->enabled() && !r->destroyRequested()) {
                const int layer = o.layer;
                const std::uint32_t bit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
                for (const View& v : views) {
                    if (!(v.mask & bit)) continue;
                    if (v.frustum.intersects(r->worldBounds())) {
                        visible = true;
                        break;
                    }
                }
            }
            r->visible_ = visible;
            anyVisible = anyVisible || visible;
        }
        if (!anyVisible) continue;
        marked = true;
        for (Transform* t = &o.transform(); t && t->gameObject().inViewPass_ != pass;
             t = t->parent())
            t->gameObject().inViewPass_ = pass;
    }
    seenNow_.clear();
    if (marked)
        for (const auto& owned : world_.objects())
            if (owned->inViewPass_ == pass) seenNow_.push_back({owned->id(), owned.get()});
    auto byId = [](const Seen& a, const Seen& b) { return a.id < b.id; };
    if (!std::is_sorted(seenNow_.begin(), seenNow_.end(), byId))
        std::sort(seenNow_.begin(), seenNow_.end(), byId);

    // [Leaving] Seen last pass, not now.
    leaving_.clear();
    std::size_t j = 0;
    for (const Seen& before : seen_) {
        while (j < seenNow_.size() && seenNow_[j].id < before.id) ++j;
        if (j < seenNow_.size() && seenNow_[j].id == before.id) continue;
        leaving_.push_back(before.object);
    }
    seen_.swap(seenNow_);

    // [Messages] After the pass, so that handlers may create, move or destroy freely.
    for (const Ref<GameObject>& ref : leaving_) {
        GameObject* o = ref.get();
        if (!o || o->destroyRequested() || !o->activeInHierarchy()) continue;
        const std::size_t count = o->components().size();
        for (std::size_t i = 0; i < count && i < o->components().size(); ++i) {
            if (!ref || !o->activeInHierarchy()) break;
            auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
            if (b && !b->destroyRequested()) b->onBecameInvisible();
        }
    }
    leaving_.clear();
}

}  // namespace engine
