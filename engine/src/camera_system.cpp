/*
 * Keeps the registered cameras, tests mesh renderers against their frustums and tells behaviours
 * when their object has left view. updateVisibility turns the usable cameras into views, walks the
 * watched objects and stamps the renderers it tests with the pass number, and only then sends
 * onBecameInvisible. seen and visibleNow read the views left by the latest updateVisibility, so a
 * camera moved since then does not count yet.
 */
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

// A NaN in the matrix would end up in the frustum planes, where the "less than zero" test of
// Frustum::intersects is false for NaN and would let everything through.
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
    // A camera that outlives the system must not keep a pointer to it.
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
    // NaN fails the comparisons and infinity the isfinite tests; a refused size such as 0 by 0
    // leaves the previous one in force.
    if (pixels.x >= 1.0f && pixels.y >= 1.0f && std::isfinite(pixels.x) && std::isfinite(pixels.y))
        screenSize_ = pixels;
}

Camera* CameraSystem::main() const {
    for (Camera* c : cameras_)
        if (c->gameObject().tag == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> CameraSystem::camerasByDepth() const {
    // Sorting a copy keeps cameras_ in registration order, which main() relies on for its first
    // match; the stable sort keeps that order among equal depths too.
    std::vector<Camera*> out = cameras_;
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void CameraSystem::watch(GameObject& o) {
    if (o.watchedForView_) return;
    o.watchedForView_ = true;
    // Ids grow with creation, and behaviours are nearly always added to new objects: the list
    // stays in id order with an append; an older object is put in its place.
    const Watched entry{o.id(), Ref<GameObject>(&o), false};
    auto at = watched_.end();
    // With ids 3, 7 and 9 in the list, an object with id 5 goes in before 7.
    if (!watched_.empty() && watched_.back().id > o.id())
        at = std::upper_bound(watched_.begin(), watched_.end(), o.id(),
                              [](std::uint64_t id, const Watched& w) { return id < w.id; });
    watched_.insert(at, entry);
}

bool CameraSystem::seen(const MeshRenderer& r) const {
    if (!r.enabled() || r.destroyRequested()) return false;
    const int layer = r.gameObject().layer;
    // Layer 3 gives the bit 8. A layer outside 0 to 31 gives no bit and so matches no mask, where
    // the shift itself would be undefined.
    const std::uint32_t bit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    for (const View& v : views_) {
        if (!(v.mask & bit)) continue;
        if (v.frustum.intersects(r.worldBounds())) return true;
    }
    return false;
}

bool CameraSystem::visibleNow(const MeshRenderer& r) const {
    return r.gameObject().activeInHierarchy() && seen(r);
}

// Searches the object and its active descendants depth first and stops at the first renderer seen.
// Renderers after that one keep an older visiblePass_, so their visible_ flag does not belong to
// this pass.
bool CameraSystem::inView(GameObject& o) {
    if (o.hadMeshRenderer_)
        for (const auto& component : o.components()) {
            if (!component->meshRenderer_) continue;
            auto& r = static_cast<MeshRenderer&>(*component);
            r.visible_ = seen(r);
            r.visiblePass_ = pass_;
            if (r.visible_) return true;
        }
    // activeSelf is enough for a child, because the caller has already established that everything
    // above it is active.
    for (Transform* child : o.transform().children())
        if (GameObject& c = child->gameObject(); c.activeSelf() && inView(c)) return true;
    return false;
}

void CameraSystem::updateVisibility() {
    views_.clear();
    for (const Camera* c : cameras_) {
        const ViewportRect r = c->pixelRectFraction();
        if (r.width <= 0.0f || r.height <= 0.0f || c->cullingMask == 0) continue;
        const glm::mat4 vp = c->viewProjectionMatrix();
        if (finite(vp)) views_.push_back({Frustum::fromMatrix(vp), c->cullingMask});
    }
    // Every renderer's flag of the last pass is stale from here on (see MeshRenderer).
    ++pass_;

    // [Pass] The followed objects, in id order; the ones gone leave the list.
    leaving_.clear();
    // Compacts the list in place: with the second of three objects gone, the third moves from
    // index 2 to 1 and the erase below drops the tail. Id order survives.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        Watched& w = watched_[i];
        GameObject* o = w.object.get();
        if (!o) continue;
        const bool now = !views_.empty() && o->activeInHierarchy() && inView(*o);
        // Only the change from seen to unseen counts; an entry starts as not in view, so an object
        // never seen gets no message.
        if (w.inView && !now) leaving_.push_back(w.object);
        w.inView = now;
        if (kept != i) watched_[kept] = std::move(w);
        ++kept;
    }
    watched_.erase(watched_.begin() + static_cast<std::ptrdiff_t>(kept), watched_.end());

    // [Messages] After the pass, so that handlers may create, move or destroy freely.
    for (const Ref<GameObject>& ref : leaving_) {
        GameObject* o = ref.get();
        // An earlier handler may have destroyed or deactivated this object, and an object that
        // left view by being deactivated is skipped here as well.
        if (!o || o->destroyRequested() || !o->activeInHierarchy()) continue;
        // The count is taken once so that components added by a handler are not called; the second
        // bound in the loop covers a list that has shrunk.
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
