#pragma once
// Turns the engine's failed assertions into exceptions while the object lives, so that a test
// can check that a programmer mistake is caught without ending the test program.
#include <stdexcept>
#include <string>

#include "engine/assert.h"

struct AssertionThrown : std::logic_error {
    using std::logic_error::logic_error;
};

class ThrowingAsserts {
public:
    ThrowingAsserts() : previous_(engine::setAssertHandler(&raise)) {}
    ~ThrowingAsserts() { engine::setAssertHandler(previous_); }
    ThrowingAsserts(const ThrowingAsserts&) = delete;
    ThrowingAsserts& operator=(const ThrowingAsserts&) = delete;

private:
    static void raise(const engine::AssertionFailure& f) { throw AssertionThrown(f.message); }
    engine::AssertHandler previous_;
};
