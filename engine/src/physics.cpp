#include "engine/physics.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const glm::mat4& m) {
    for (int i = 0; i < 4; ++i)
        if (!finite(glm::vec3(m[i])) || !std::isfinite(m[i][3])) return false;
    return true;
}

std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
    // Bullet dislikes shapes of no size at all; a tenth of a millimetre stands in for zero.
    constexpr float kSmallest = 1e-4f;
    if (s.kind == ColliderShape::Kind::Sphere)
        return std::make_unique<btSphereShape>(std::max(s.radius, kSmallest));
    // No margin: Bullet would otherwise round the box's edges and corners by it, and ray hits
    // on a box would land short of its true surface.
    auto box = std::make_unique<btBoxShape>(toBt(glm::max(s.halfExtents, glm::vec3(kSmallest))));
    box->setMargin(0);
    return box;
}

}  // namespace

namespace {
// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, some 4 MB
// touched up front; a ride has a few hundred pairs at most. Past its pool Bullet takes memory
// from the heap one item at a time, so a busier world only allocates more often.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
}  // namespace

struct PhysicsWorld::Impl {
    // Bullet's view of one registered collider.
    struct Proxy {
        Collider* collider = nullptr;
        std::uint32_t serial = 0;    // registration order; contact pairs are keyed and sorted by it
        std::uint64_t testStep = 0;  // the step whose narrow phase must test this proxy's pairs
        std::size_t liveIndex = 0;
        int touches = 0;  // pairs in `touching` that name this proxy
        btCollisionObject object;
        std::unique_ptr<btCollisionShape> shape;
        ColliderShape builtShape;
        glm::mat4 placedMatrix{0.0f};  // the object's world matrix when last placed
        glm::vec3 placedCenter{0.0f};
        bool badPlacementLogged = false;
        // The attached rigid body, looked up once a step: no game code runs while pairs are
        // tested, so it cannot change meanwhile.
        Rigidbody* body = nullptr;
        std::uint64_t bodyStep = 0;
        Rigidbody* bodyAt(std::uint64_t step) {
            if (bodyStep != step) {
                body = collider->attachedRigidbody();
                bodyStep = step;
            }
            return body;
        }
    };

    // Skips the narrow phase of pairs in which neither side moved since it was last tested (the
    // result cannot have changed), and drops the points of the last test before a new one so
    // that a manifold holds the current overlap only.
    struct Dispatcher : btCollisionDispatcher {
        explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {
            setNearCallback(&Dispatcher::nearCallback);
            // Spheres against boxes in closed form rather than by the general convex search,
            // which is several times slower on deep overlaps.
            boxSphere.m_swapped = true;
            registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
            registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        }
        static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                 const btDispatcherInfo& info) {
            auto& self = static_cast<Dispatcher&>(d);
            Proxy* a = proxyOf(pair.m_pProxy0);
            Proxy* b = proxyOf(pair.m_pProxy1);
            if (pair.m_algorithm && a->testStep < self.step && b->testStep < self.step) return;
            // Colliders moved by one rigid body never report each other, and move together:
            // a vehicle's volumes inside its own box would be tested at every step for nothing.
            if (Rigidbody* body = a->bodyAt(self.step); body && body == b->bodyAt(self.step))
                return;
            // A vehicle inside a road segment's volume: a box wholly inside another overlaps
            // it, and a pair with a trigger needs no contact points, only that it overlaps.
            // The box test would clip faces and fill a manifold at every step to say so.
            if ((a->collider->isTrigger || b->collider->isTrigger) &&
                (boxWithin(a->object, b->object) || boxWithin(b->object, a->object)) &&
                d.needsCollision(&a->object, &b->object)) {
                if (pair.m_algorithm) {
                    pair.m_algorithm->~btCollisionAlgorithm();
                    d.freeCollisionAlgorithm(pair.m_algorithm);
                    pair.m_algorithm = nullptr;
                }
                self.within.push_back({a, b});
                return;
            }
            if (pair.m_algorithm) {
                self.scratch.resizeNoInitialize(0);
                pair.m_algorithm->getAllContactManifolds(self.scratch);
                for (int i = 0; i < self.scratch.size(); ++i) self.scratch[i]->clearManifold();
            }
            btCollisionDispatcher::defaultNearCallback(pair, d, info);
        }
        // Whether box `inner` lies wholly inside box `outer` with room to spare (a centimetre,
        // and more far from the origin, where a float's steps grow), as placed for this step.
        static bool boxWithin(const btCollisionObject& inner, const btCollisionObject& outer) {
            const btCollisionShape* si = inner.getCollisionShape();
            const btCollisionShape* so = outer.getCollisionShape();
            if (si->getShapeType() != BOX_SHAPE_PROXYTYPE ||
                so->getShapeType() != BOX_SHAPE_PROXYTYPE)
                return false;
            const btVector3 h = static_cast<const btBoxShape*>(si)->getHalfExtentsWithMargin();
            const btVector3 H = static_cast<const btBoxShape*>(so)->getHalfExtentsWithMargin();
            const btTransform& ti = inner.getWorldTransform();
            const btTransform& to = outer.getWorldTransform();
            const btMatrix3x3 r = to.getBasis().transposeTimes(ti.getBasis());
            const btVector3 offset = to.getBasis().transpose() * (ti.getOrigin() - to.getOrigin());
            auto biggest = [](const btVector3& v) {
                return std::max({std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())});
            };
            const btScalar far = biggest(ti.getOrigin()) + biggest(to.getOrigin());
            const btScalar slack = btScalar(0.01) + btScalar(1e-5) * far;
            for (int i = 0; i < 3; ++i) {
                const btScalar reach = std::fabs(r[i][0]) * h.x() + std::fabs(r[i][1]) * h.y() +
                                       std::fabs(r[i][2]) * h.z();
                if (!(std::fabs(offset[i]) + reach <= H[i] - slack)) return false;
            }
            return true;
        }
        // Pairs found overlapping without the box test, this step.
        std::vector<std::pair<Proxy*, Proxy*>> within;
        btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
        std::uint64_t step = 0;
        btManifoldArray scratch;
    };

    enum class Report : std::uint8_t { None, Trigger, Collision };

    // Two colliders overlapping; a has the lower serial.
    struct Touch {
        std::uint64_t key;
        Proxy* a;
        Proxy* b;
        Report report = Report::None;
        const btPersistentManifold* manifold = nullptr;  // this step's, while collecting only
    };

    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

    // A message for both sides of a pair, delivered after the step.
    struct Message {
        Kind kind;
        Ref<Collider> a, b;
        std::uint32_t serialA, serialB;
        std::vector<ContactPoint> contacts;  // seen from a: normals point from b towards a
    };

    static Proxy* proxyOf(const btBroadphaseProxy* p) {
        return static_cast<Proxy*>(
            static_cast<btCollisionObject*>(p->m_clientObject)->getUserPointer());
    }
    static Proxy* proxyOf(const btCollisionObject* o) {
        return static_cast<Proxy*>(o->getUserPointer());
    }
    static std::uint64_t keyOf(const Proxy* a, const Proxy* b) {
        return (std::uint64_t{a->serial} << 32) | b->serial;
    }

    explicit Impl(PhysicsWorld& owner) : owner(owner) {
        // A moving collider's broad-phase box reaches half its size ahead in the direction it
        // moves, so that traffic and the bike (which move every step) are put back into the
        // tree and searched against it every few steps rather than at every one. The broad
        // phase only proposes pairs: overlaps are still decided by the exact shapes.
        broadphase.m_prediction = 0.5f;
    }
    ~Impl() {
        for (Proxy* p : live) {
            world.removeCollisionObject(&p->object);
            p->collider->physics_ = nullptr;
        }
    }

    // Places a proxy where its collider's object is; false when nothing changed.
    bool place(Proxy& p, std::uint64_t testStep);
    void collectTouching();
    void compareWithLastStep();
    Report judge(const Touch& t) const;
    bool stillThere(const Ref<Collider>& c, std::uint32_t serial) const;
    void deliver(Message& m, bool fromA);
    void deliverAll();
    void keepTreesShallow();
    // Now and then, and soon after many leaves arrived in a tree (new colliders, or resting
    // ones that Bullet moves to its tree of still leaves).
    bool treesMayHaveGrownDeep() {
        if (++stepsSinceTreeCheck >= 30 || addsSinceTreeCheck >= 64) return true;
        for (int i = 0; i < 2; ++i)
            if (broadphase.m_sets[i].m_leaves - leavesAtTreeCheck[i] >
                std::max(32, leavesAtTreeCheck[i] / 4))
                return true;
        return false;
    }

    PhysicsWorld& owner;
    // Declared before Bullet's objects so that they outlive the collision world.
    std::vector<std::unique_ptr<Proxy>> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Proxy*> live;
    std::uint32_t nextSerial = 1;
    int stepsSinceTreeCheck = 0;
    int addsSinceTreeCheck = 0;
    int leavesAtTreeCheck[2] = {0, 0};

    btDefaultCollisionConfiguration config{poolSizes()};
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    std::vector<Touch> touching;  // at the end of the last step, by key
    std::vector<Touch> current;   // being collected
    std::vector<Touch> next;
    std::vector<Message> messages;
};

bool PhysicsWorld::Impl::place(Proxy& p, std::uint64_t testStep) {
    const Collider& c = *p.collider;
    const glm::mat4 m = c.transform().localToWorld();
    glm::vec3 scale;
    for (int i = 0; i < 3; ++i) scale[i] = glm::length(glm::vec3(m[i]));
    const ColliderShape shape = c.worldShape(scale);
    const bool newShape = !(shape == p.builtShape) || !p.shape;
    if (!newShape && m == p.placedMatrix && c.center == p.placedCenter) return false;

    if (!finite(m) || !finite(c.center) || !finite(shape.halfExtents) ||
        !std::isfinite(shape.radius)) {
        if (!p.badPlacementLogged)
            Log::line("physics: the collider of \"", c.gameObject().name,
                      "\" has a position, rotation, scale or size that is not a number; "
                      "it stays where it was");
        p.badPlacementLogged = true;
        return false;
    }

    // The rotation is the scale-free part of the world matrix; a zero or mirroring scale leaves
    // no rotation there, so the transform's own is taken.
    glm::mat3 basis(1.0f);
    bool fromMatrix = scale.x > 1e-12f && scale.y > 1e-12f && scale.z > 1e-12f;
    if (fromMatrix) {
        for (int i = 0; i < 3; ++i) basis[i] = glm::vec3(m[i]) / scale[i];
        fromMatrix = glm::determinant(basis) > 0.0f;
    }
    if (!fromMatrix) basis = glm::mat3_cast(c.transform().rotation());
    const glm::vec3 origin(m * glm::vec4(c.center, 1.0f));

    btTransform placement;
    placement.setOrigin(toBt(origin));
    placement.setBasis(btMatrix3x3(basis[0][0], basis[1][0], basis[2][0],  //
                                   basis[0][1], basis[1][1], basis[2][1],  //
                                   basis[0][2], basis[1][2], basis[2][2]));
    p.object.setWorldTransform(placement);
    if (newShape) {
        // A new shape means a new broad-phase entry; the pairs it had are found again below, in
        // the same step, so an overlap that goes on is not reported twice.
        const bool inWorld = p.object.getBroadphaseHandle() != nullptr;
        if (inWorld) world.removeCollisionObject(&p.object);
        p.shape = makeShape(shape);
        p.object.setCollisionShape(p.shape.get());
        world.addCollisionObject(&p.object);
        ++addsSinceTreeCheck;
        p.builtShape = shape;
    } else {
        world.updateSingleAabb(&p.object);
    }
    p.placedMatrix = m;
    p.placedCenter = c.center;
    p.testStep = testStep;
    return true;
}

void PhysicsWorld::Impl::keepTreesShallow() {
    // Bullet's broad-phase trees grow one leaf at a time. Colliders made in order along the road,
    // as scenes and spawners make them, build a tree nearly as deep as a list, and every query
    // then walks most of it. So the depth is checked now and then, and a tree gone deep is
    // rebuilt from the top (its leaves, which the proxies point at, stay).
    stepsSinceTreeCheck = 0;
    addsSinceTreeCheck = 0;
    for (int i = 0; i < 2; ++i) {
        btDbvt& tree = broadphase.m_sets[i];
        leavesAtTreeCheck[i] = tree.m_leaves;
        if (tree.m_leaves < 32) continue;
        const int balanced =
            static_cast<int>(std::ceil(std::log2(static_cast<double>(tree.m_leaves))));
        if (btDbvt::maxdepth(tree.m_root) > 2 * balanced + 8) tree.optimizeTopDown();
    }
}

void PhysicsWorld::Impl::collectTouching() {
    current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool overlap = false;
        for (int j = 0; j < m->getNumContacts() && !overlap; ++j)
            overlap = m->getContactPoint(j).getDistance() < 0;
        if (!overlap) continue;
        Proxy* a = proxyOf(m->getBody0());
        Proxy* b = proxyOf(m->getBody1());
        if (a->serial > b->serial) std::swap(a, b);
        current.push_back({keyOf(a, b), a, b, Report::None, m});
    }
    for (auto [a, b] : dispatcher.within) {
        if (a->serial > b->serial) std::swap(a, b);
        current.push_back({keyOf(a, b), a, b, Report::None, nullptr});
    }
    std::sort(current.begin(), current.end(),
              [](const Touch& x, const Touch& y) { return x.key < y.key; });
}

PhysicsWorld::Impl::Report PhysicsWorld::Impl::judge(const Touch& t) const {
    Collider& a = *t.a->collider;
    Collider& b = *t.b->collider;
    if (&a.gameObject() == &b.gameObject()) return Report::None;
    Rigidbody* ra = a.attachedRigidbody();
    Rigidbody* rb = b.attachedRigidbody();
    if (!ra && !rb) return Report::None;
    if (ra == rb) return Report::None;
    if (a.isTrigger || b.isTrigger) return Report::Trigger;
    const bool someFree = (ra && !ra->isKinematic) || (rb && !rb->isKinematic);
    return someFree ? Report::Collision : Report::None;
}

void PhysicsWorld::Impl::compareWithLastStep() {
    next.clear();
    messages.clear();
    std::size_t i = 0, j = 0;
    while (i < touching.size() || j < current.size()) {
        if (j == current.size() || (i < touching.size() && touching[i].key < current[j].key)) {
            const Touch& ended = touching[i++];
            --ended.a->touches;
            --ended.b->touches;
            if (ended.report == Report::Trigger)
                messages.push_back({Kind::TriggerExit,
                                    ended.a->collider,
                                    ended.b->collider,
                                    ended.a->serial,
                                    ended.b->serial,
                                    {}});
            continue;
        }
        if (i == touching.size() || current[j].key < touching[i].key) {
            Touch began = current[j++];
            began.report = judge(began);
            if (began.report == Report::Trigger) {
                messages.push_back({Kind::TriggerEnter,
                                    began.a->collider,
                                    began.b->collider,
                                    began.a->serial,
                                    began.b->serial,
                                    {}});
            } else if (began.report == Report::Collision) {
                Message msg{Kind::CollisionEnter, began.a->collider, began.b->collider,
                            began.a->serial,      began.b->serial,   {}};
                // Bullet's normal on body 1 points towards body 0.
                const bool aIsBody0 =
                    began.manifold && proxyOf(began.manifold->getBody0()) == began.a;
                for (int k = 0; began.manifold && k < began.manifold->getNumContacts(); ++k) {
                    const btManifoldPoint& pt = began.manifold->getContactPoint(k);
                    if (pt.getDistance() >= 0) continue;
                    const glm::vec3 normal = toGlm(pt.m_normalWorldOnB);
                    msg.contacts.push_back(
                        {(toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f,
                         aIsBody0 ? normal : -normal, pt.getDistance()});
                }
                messages.push_back(std::move(msg));
            }
            began.manifold = nullptr;
            ++began.a->touches;
            ++began.b->touches;
            next.push_back(began);
            continue;
        }
        next.push_back(touching[i]);
        ++i;
        ++j;
    }
    touching.swap(next);
}

bool PhysicsWorld::Impl::stillThere(const Ref<Collider>& c, std::uint32_t serial) const {
    const Collider* collider = c.get();
    return collider && collider->physics_ == &owner && slots[collider->slot_]->serial == serial;
}

void PhysicsWorld::Impl::deliver(Message& m, bool fromA) {
    const Ref<Collider>& self = fromA ? m.a : m.b;
    const Ref<Collider>& other = fromA ? m.b : m.a;
    const std::uint32_t selfSerial = fromA ? m.serialA : m.serialB;
    const std::uint32_t otherSerial = fromA ? m.serialB : m.serialA;
    auto bothThere = [&] { return stillThere(self, selfSerial) && stillThere(other, otherSerial); };
    if (!bothThere()) return;

    Collision collision;
    if (m.kind == Kind::CollisionEnter) {
        Rigidbody* selfBody = self->attachedRigidbody();
        collision.collider = other.get();
        collision.rigidbody = other->attachedRigidbody();
        collision.gameObject =
            collision.rigidbody ? &collision.rigidbody->gameObject() : &other->gameObject();
        collision.transform = &collision.gameObject->transform();
        collision.relativeVelocity =
            (selfBody ? selfBody->velocity : glm::vec3(0.0f)) -
            (collision.rigidbody ? collision.rigidbody->velocity : glm::vec3(0.0f));
        collision.contacts = m.contacts;
        if (!fromA)
            for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
    }

    Ref<GameObject> targets[2] = {&self->gameObject(), nullptr};
    if (Rigidbody* body = self->attachedRigidbody();
        body && &body->gameObject() != &self->gameObject())
        targets[1] = &body->gameObject();
    for (const Ref<GameObject>& target : targets) {
        if (!target) continue;
        // Components added by a handler wait for the next contact.
        const std::size_t count = target->components().size();
        for (std::size_t i = 0; i < count && i < target->components().size(); ++i) {
            if (!target || !bothThere()) return;
            auto* behaviour = dynamic_cast<Behaviour*>(target->components()[i].get());
            if (!behaviour || behaviour->destroyRequested()) continue;
            switch (m.kind) {
                case Kind::TriggerEnter:
                    behaviour->onTriggerEnter(*other);
                    break;
                case Kind::TriggerExit:
                    behaviour->onTriggerExit(*other);
                    break;
                case Kind::CollisionEnter:
                    behaviour->onCollisionEnter(collision);
                    break;
            }
        }
    }
}

void PhysicsWorld::Impl::deliverAll() {
    // Handlers may add or remove colliders, which never touches this list; it is taken out so
    // that a ray cast or anything else a handler calls cannot disturb it either.
    std::vector<Message> batch;
    batch.swap(messages);
    for (Message& m : batch) {
        deliver(m, true);
        deliver(m, false);
    }
    batch.clear();
    if (messages.empty()) messages.swap(batch);  // keep the capacity
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    for (Rigidbody* b : bodies_) b->physics_ = nullptr;
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->live.size());
}
int PhysicsWorld::contactCount() const {
    return static_cast<int>(impl_->touching.size());
}

void PhysicsWorld::addCollider(Collider& c) {
    Impl& s = *impl_;
    std::uint32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    s.slots[slot] = std::make_unique<Impl::Proxy>();
    Impl::Proxy& p = *s.slots[slot];
    p.collider = &c;
    p.serial = s.nextSerial++;
    p.object.setUserPointer(&p);
    p.object.setCollisionFlags(0);
    p.liveIndex = s.live.size();
    s.live.push_back(&p);
    c.physics_ = this;
    c.slot_ = slot;
    if (!s.place(p, s.dispatcher.step + 1)) {
        // A collider that cannot be placed still belongs to the world, at the origin, so that
        // its removal and ray casts stay uniform; it takes part once its placement is sound.
        p.shape = makeShape(p.builtShape);
        p.object.setCollisionShape(p.shape.get());
        p.object.setWorldTransform(btTransform::getIdentity());
        s.world.addCollisionObject(&p.object);
    }
}

void PhysicsWorld::removeCollider(Collider& c) {
    Impl& s = *impl_;
    Impl::Proxy* p = s.slots[c.slot_].get();
    s.world.removeCollisionObject(&p->object);
    if (p->touches > 0) {
        std::erase_if(s.touching, [p](const Impl::Touch& t) {
            if (t.a != p && t.b != p) return false;
            --(t.a == p ? t.b : t.a)->touches;
            return true;
        });
    }
    Impl::Proxy* last = s.live.back();
    s.live[p->liveIndex] = last;
    last->liveIndex = p->liveIndex;
    s.live.pop_back();
    s.slots[c.slot_].reset();
    s.freeSlots.push_back(c.slot_);
    c.physics_ = nullptr;
}

void PhysicsWorld::addRigidbody(Rigidbody& b) {
    b.physics_ = this;
    b.index_ = bodies_.size();
    bodies_.push_back(&b);
}

void PhysicsWorld::removeRigidbody(Rigidbody& b) {
    Rigidbody* last = bodies_.back();
    bodies_[b.index_] = last;
    last->index_ = b.index_;
    bodies_.pop_back();
    b.physics_ = nullptr;
}

void PhysicsWorld::step(float dt) {
    Impl& s = *impl_;
    ++s.dispatcher.step;
    if (s.treesMayHaveGrownDeep()) s.keepTreesShallow();

    // [Bodies] No game code runs here, so the list holds still.
    for (Rigidbody* b : bodies_) b->integrate(dt, gravity);

    // [Placement] Only colliders that moved or changed shape reach Bullet.
    for (Impl::Proxy* p : s.live) s.place(*p, s.dispatcher.step);

    // [Detection] Bullet's broad and narrow phases; the narrow phase skips pairs at rest.
    s.dispatcher.within.clear();
    s.world.computeOverlappingPairs();
    s.dispatcher.dispatchAllCollisionPairs(s.broadphase.getOverlappingPairCache(),
                                           s.world.getDispatchInfo(), &s.dispatcher);

    // [Contacts] Begin and end lists against the last step, then the messages.
    s.collectTouching();
    s.compareWithLastStep();
    s.deliverAll();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance,
                                                std::uint32_t layerMask) {
    Impl& s = *impl_;
    if (!(maxDistance > 0) || !finite(ray.origin) || !finite(ray.direction) || s.live.empty())
        return std::nullopt;
    const float dirLength = glm::length(ray.direction);
    if (!(dirLength > 0)) return std::nullopt;
    const glm::vec3 dir = ray.direction / dirLength;

    // Colliders moved since the last step are placed first; their pairs are tested next step.
    for (Impl::Proxy* p : s.live) s.place(*p, s.dispatcher.step + 1);

    // The ray need reach no further than the farthest corner of the world's colliders; a
    // shorter segment keeps Bullet's hit fraction precise.
    btVector3 lo, hi;
    s.broadphase.getBroadphaseAabb(lo, hi);
    float reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 c((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                          (corner & 4) ? hi.z() : lo.z());
        reach = std::max(reach, glm::length(c - ray.origin));
    }
    const float length = std::min(maxDistance, reach + 1.0f);

    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        Nearest(const btVector3& from, const btVector3& to, std::uint32_t mask)
            : ClosestRayResultCallback(from, to), mask(mask) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return mask == kAllLayers ||
                   (mask & layerBit(Impl::proxyOf(proxy)->collider->gameObject().layer));
        }
        std::uint32_t mask;
    };
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + dir * length);
    Nearest nearest(from, to, layerMask);
    s.world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return std::nullopt;

    RaycastHit hit;
    hit.collider = Impl::proxyOf(nearest.m_collisionObject)->collider;
    hit.point = toGlm(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(nearest.m_hitNormalWorld));
    hit.distance = nearest.m_closestHitFraction * length;
    return hit;
}

}  // namespace engine
