#pragma once
// An object that exists once for the whole life of the app: the first one made becomes the
// instance and survives scene changes; copies placed in scenes loaded later remove themselves.
#include "engine/behaviour.h"
#include "engine/object.h"

class PersistentSingleton : public engine::Behaviour {
public:
    TILT_TYPE(PersistentSingleton)

    static inline engine::Ref<PersistentSingleton> instance;

    // The one object, found among the loaded objects or made when there is none.
    static PersistentSingleton* Instance();

    void awake() override;

private:
    void become();
};
