// Watching an event semaphore from inside the platform: what the windowing core needs to wake a
// waiting message loop when a semaphore is posted, by this process or by another one.
//
// A post raises the semaphore's generation (the futex word its waiters sleep on). A watcher
// remembers the generation it saw and sleeps until it changes; the core compares generations to
// learn whether a post came since it last looked, without touching the post count the program
// reads and resets.
#pragma once

#include <cstdint>
#include <memory>

#include "pm/dos.h"

namespace pmx::dos {

class SharedObject;
// An event semaphore held by a watcher: it stays mapped while the reference lives, even after
// the program closes its handle, so a handle closed and reused never redirects a watcher.
using EventRef = std::shared_ptr<SharedObject>;

// Null for a handle that is not an open event semaphore.
EventRef eventRef(HEV hev);

// The semaphore's post generation.
uint32_t eventGeneration(const EventRef& event);

// Sleeps until the generation differs from `seen` or wakeEventWaiters is called (or a signal
// interrupts the sleep); no time limit, so a watcher costs no wake-ups while nothing is posted.
void waitForEventPost(const EventRef& event, uint32_t seen);

// Wakes every thread sleeping on the semaphore without posting it: sleepers that find no new
// post sleep again, so this only lets a watcher that was told to stop see it.
void wakeEventWaiters(const EventRef& event);

// Called after every post this process makes, on the posting thread, before DosPostEventSem
// returns: a post within the process is seen at once, without a watcher thread's delay. The
// function must not block. Null: nothing is called.
void setEventPostObserver(void (*observer)());

}  // namespace pmx::dos
