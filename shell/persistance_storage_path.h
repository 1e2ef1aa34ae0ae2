#pragma once
// Records the persistent data folder when it starts.
#include <string>

#include "engine/behaviour.h"

class PersistanceStoragePath : public engine::Behaviour {
public:
    TILT_TYPE(PersistanceStoragePath)
    std::string PPath;
    void start() override;
};
