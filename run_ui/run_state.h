#pragma once
// The class-wide state a ride keeps (the ride statics, the bike's, the road's and traffic's,
// the coins', the nitrous tank, the HUD's) lives for the whole process, across scenes. Each
// class resets its own; this puts all of them back as a new process has them. The gameplay
// scene calls it before it builds anything, so a ride after a menu, a restart or another ride
// starts as the first ride of a process would; tests call it the same way. It lives with the
// run's display, the highest floor whose state it resets.
namespace ride {

void resetRunState();

}  // namespace ride
