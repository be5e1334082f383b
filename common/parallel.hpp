// Work spread over threads, its results taken in order on the calling thread.
#pragma once

#include <cstdint>
#include <functional>

namespace common {

// How many threads the process can run at once (on Linux, the cores it may
// run on), no more than fit within a limit of its address space (see
// work_in_order): at least 1, and 1 where the programs are built without
// threads.
unsigned hardware_threads();

// Runs `work(task, worker)` for the tasks 0 to `count` - 1 on `threads`
// threads (`worker` tells them apart, from 0), and `take(task)` on the
// calling thread for each task in order once its work has returned. A task
// is begun only while it lies fewer than `ahead` tasks beyond the first one
// not yet taken, so that no more than `ahead` results wait at once. When
// `take` returns false, no further task is taken or begun. An exception of
// `work` is raised again when its task's turn to be taken comes (so an error
// comes out as a reading in order would meet it, and not at all when `take`
// stopped before); once `work` or `take` raised, no further task is begun.
// But a task whose work on a thread ran out of memory (std::bad_alloc) is
// worked again on the calling thread in its turn, as worker `threads`, and
// only what it raises there is raised: the threads never fail where one
// thread would not. Under a limit of the address space (RLIMIT_AS) fewer
// threads are started, so that what each reserves (its stack, the
// allocator's arena) stays within half of it.
// Returns, or raises, after every thread has ended. Where no thread can be
// started, and with `threads` 1, every task is worked and taken on the
// calling thread, one after the other, as worker 0.
void work_in_order(std::uint64_t count, unsigned threads, std::uint64_t ahead,
                   const std::function<void(std::uint64_t task, unsigned worker)>& work,
                   const std::function<bool(std::uint64_t task)>& take);

}  // namespace common
