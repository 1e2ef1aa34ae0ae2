#pragma once
// The base of everything that can be destroyed, and the handle that knows when it is gone.
#include <memory>
#include <string>

#include "engine/assert.h"

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<Object*>(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *life_ = nullptr; }

    // True from the moment destruction is requested until the object is gone at the end of
    // the frame; callers treat such an object as already dead where it matters.
    bool destroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<Object*>& lifeToken() const { return life_; }

private:
    friend class World;
    std::shared_ptr<Object*> life_;
    bool destroyRequested_ = false;
};

// A handle to an object that reads as empty once the object is destroyed.
// Never dangles: invocations, routines, tweens and scene fields hold these, not raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->lifeToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : life_(other.life_) {
        static_assert(std::is_convertible_v<U*, T*>);
    }

    T* get() const { return life_ && *life_ ? static_cast<T*>(*life_) : nullptr; }
    // Reading through an empty handle is a mistake: test it (or use get()) first.
    T* operator->() const {
        T* t = get();
        TILTRIDE_ASSERT(t, "Ref read through while empty (its object is gone or was never set)");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { life_.reset(); }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Object*> life_;
};

}  // namespace engine
