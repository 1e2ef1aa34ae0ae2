#include "shell/persistent_singleton.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

PersistentSingleton* PersistentSingleton::Instance() {
    if (!instance.get()) {
        engine::World& w = engine::World::get();
        if (auto* found = w.findObjectOfType<PersistentSingleton>()) {
            instance = found;
        } else {
            PersistentSingleton* made = nullptr;
            {
                engine::World::BuildScope build(w);
                made = w.createObject("PersistentSingleton")->addComponent<PersistentSingleton>();
            }
            // Asked for in the middle of a scene build, the new object wakes only when the
            // build ends; it is the instance from now on all the same.
            if (!instance.get()) made->become();
        }
    }
    return instance.get();
}

void PersistentSingleton::awake() {
    if (PersistentSingleton* one = instance.get(); one && one != this) {
        world().destroy(&gameObject());
        return;
    }
    if (instance.get() != this) become();
}

void PersistentSingleton::become() {
    engine::Log::line("This Will Get Called One Time Only, No Matter What Happens");
    instance = this;
    gameObject().transform().setParent(nullptr);
    gameObject().dontDestroyOnLoad();
}
