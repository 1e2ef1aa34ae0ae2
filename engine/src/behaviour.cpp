/*
 * Runs a behaviour's operations by name and hands its timed calls and coroutines to the World,
 * filed under this behaviour so that they can be cancelled together. The engine's own lifecycle
 * calls are passed straight on to the matching hooks.
 */
#include "engine/behaviour.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

bool Behaviour::hasOperation(std::string_view name) const {
    return operations_.find(name) != operations_.end();
}

bool Behaviour::call(std::string_view name, const Arg& arg) {
    auto it = operations_.find(name);
    // An unknown name is not logged here; the false result leaves that to the caller.
    if (it == operations_.end()) return false;
    Operation op = it->second;  // the operation may register others
    op(arg);
    return true;
}

void Behaviour::reportBadArg(const std::string& name, const Arg& a) {
    Log::line("operation ", name, " cannot take ", describeArg(a));
}

void Behaviour::invoke(const std::string& name, float delay) {
    // The World takes a negative period as "run once", so a repeating call needs a period of 0 or
    // more.
    world().addInvocation(*this, name, delay, -1);
}

void Behaviour::invokeRepeating(const std::string& name, float firstDelay, float period) {
    world().addInvocation(*this, name, firstDelay, period);
}

void Behaviour::cancelInvoke() {
    // Null stands for no name given; the overload below passes one to narrow the choice.
    world().cancelInvocations(*this, nullptr);
}
void Behaviour::cancelInvoke(const std::string& name) {
    world().cancelInvocations(*this, &name);
}
bool Behaviour::isInvoking(const std::string& name) const {
    return world().isInvoking(*this, name);
}

void Behaviour::startCoroutine(Routine routine) {
    world().addRoutine(*this, std::move(routine));
}
void Behaviour::stopAllCoroutines() {
    world().stopRoutines(*this);
}

void Behaviour::engineAwake() {
    awake();
}
void Behaviour::engineEnable() {
    onEnable();
}
void Behaviour::engineDisable() {
    onDisable();
}
void Behaviour::engineDestroy() {
    onDestroy();
}

}  // namespace engine
