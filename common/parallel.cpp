// The workers take the next task under one lock and put their result (done,
// or the exception raised) in a ring of `ahead` slots; the calling thread
// waits for the slot of the task whose turn it is, takes it and frees the
// slot, which lets the workers begin one task more. A flag ends the workers
// early: set on the first exception and when `take` stops. A task whose
// work ran out of memory is marked refused instead, and the calling thread
// works it in its turn.
#include "parallel.hpp"

#include <algorithm>
#include <exception>
#include <new>
#include <vector>
#include <version>

#include "check.hpp"

#ifdef __cpp_lib_jthread
#ifdef __linux__
#include <sched.h>
#endif
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define PLOTWRIGHT_HAVE_RLIMIT 1
#endif
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace common {

namespace {

void work_alone(std::uint64_t count,
                const std::function<void(std::uint64_t, unsigned)>& work,
                const std::function<bool(std::uint64_t)>& take) {
  for (std::uint64_t task = 0; task < count; ++task) {
    work(task, 0);
    if (!take(task)) return;
  }
}

}  // namespace

#ifdef __cpp_lib_jthread

namespace {

// What a thread may reserve of the address space: its stack (8 MiB, the
// usual limit) and an arena of the allocator (64 MiB on 64-bit glibc).
constexpr std::uint64_t thread_reserve = std::uint64_t{72} << 20;

// `threads`, fewer where the address space is limited: what they reserve
// stays within half of the limit.
unsigned threads_within_limit(unsigned threads) {
#ifndef PLOTWRIGHT_HAVE_RLIMIT
  return threads;
#else
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return threads;
  const std::uint64_t fit = static_cast<std::uint64_t>(limit.rlim_cur) / 2 / thread_reserve;
  return static_cast<unsigned>(std::clamp<std::uint64_t>(fit, 1, threads));
#endif
}

}  // namespace

unsigned hardware_threads() {
#ifdef __linux__
  // The cores this process may run on (taskset, a container's share), not
  // all those of the machine.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return threads_within_limit(static_cast<unsigned>(CPU_COUNT(&set)));
  }
#endif
  const unsigned n = std::thread::hardware_concurrency();
  return threads_within_limit(n == 0 ? 1 : n);
}

namespace {

struct Slot {
  bool done = false;
  std::uint64_t task = 0;  // the task whose result it holds, once done
  bool refused = false;  // the work ran out of memory on its thread
  std::exception_ptr error;
};


struct Shared {
  std::mutex lock;
  std::condition_variable may_begin;  // a slot was freed, or the end came
  std::condition_variable finished;   // a task's work returned
  std::vector<Slot> slots;
  std::uint64_t next_begun = 0;
  std::uint64_t next_taken = 0;
  bool ending = false;
};

void run_worker(Shared& s, std::uint64_t count, unsigned worker,
                const std::function<void(std::uint64_t, unsigned)>& work) {
  const std::uint64_t ahead = s.slots.size();
  for (;;) {
    std::uint64_t task = 0;
    {
      std::unique_lock<std::mutex> hold(s.lock);
      s.may_begin.wait(hold, [&] {
        return s.ending || s.next_begun >= count || s.next_begun < s.next_taken + ahead;
      });
      if (s.ending || s.next_begun >= count) return;
      task = s.next_begun++;
    }
    std::exception_ptr error;
    bool refused = false;
    try {
      work(task, worker);
    } catch (const std::bad_alloc&) {
      refused = true;
    } catch (...) {
      error = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> hold(s.lock);
      Slot& slot = s.slots[task % ahead];
      // A task begins only while its slot is free: no result is written over
      // one not yet taken.
      PLOTWRIGHT_CHECK(!slot.done);
      slot.task = task;
      slot.done = true;
      slot.refused = refused;
      slot.error = error;
      if (error) s.ending = true;
    }
    s.finished.notify_one();
    if (error) s.may_begin.notify_all();
  }
}

// Ends the workers and waits for them, however the calling thread leaves.
struct Crew {
  Shared& shared;
  std::vector<std::thread> threads;
  ~Crew() {
    {
      const std::lock_guard<std::mutex> hold(shared.lock);
      shared.ending = true;
    }
    shared.may_begin.notify_all();
    for (std::thread& t : threads) t.join();
  }
};

}  // namespace

void work_in_order(std::uint64_t count, unsigned threads, std::uint64_t ahead,
                   const std::function<void(std::uint64_t, unsigned)>& work,
                   const std::function<bool(std::uint64_t)>& take) {
  threads = threads_within_limit(threads);
  if (threads <= 1 || count <= 1) {
    work_alone(count, work, take);
    return;
  }
  Shared shared;
  shared.slots.resize(ahead == 0 ? 1 : ahead);
  Crew crew{shared, {}};
  for (unsigned worker = 0; worker < threads; ++worker) {
    try {
      crew.threads.emplace_back(run_worker, std::ref(shared), count, worker, std::cref(work));
    } catch (const std::system_error&) {
      break;  // as many as the system gives
    }
  }
  if (crew.threads.empty()) {
    work_alone(count, work, take);
    return;
  }
  for (std::uint64_t task = 0; task < count; ++task) {
    Slot& slot = shared.slots[task % shared.slots.size()];
    bool refused = false;
    {
      std::unique_lock<std::mutex> hold(shared.lock);
      shared.finished.wait(hold, [&] { return slot.done; });
      // The results are taken in the order of their tasks.
      PLOTWRIGHT_CHECK(slot.task == task);
      if (slot.error) std::rethrow_exception(slot.error);
      refused = slot.refused;
    }
    if (refused) work(task, threads);
    const bool go_on = take(task);
    {
      const std::lock_guard<std::mutex> hold(shared.lock);
      slot = Slot{};
      ++shared.next_taken;
      if (!go_on) shared.ending = true;
    }
    shared.may_begin.notify_one();
    if (!go_on) return;
  }
}

#else

unsigned hardware_threads() { return 1; }

void work_in_order(std::uint64_t count, unsigned, std::uint64_t,
                   const std::function<void(std::uint64_t, unsigned)>& work,
                   const std::function<bool(std::uint64_t)>& take) {
  work_alone(count, work, take);
}

#endif

}  // namespace common
