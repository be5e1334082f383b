#include "parallel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "error.hpp"

namespace {

// Every task is worked once and taken in order, whatever the threads and
// the room ahead; `take` returning false ends it there.
TEST(WorkInOrder, TakesEveryTaskInOrder) {
  for (const unsigned threads : {1u, 2u, 8u}) {
    for (const std::uint64_t ahead : {1u, 3u, 64u}) {
      for (const std::uint64_t stop_after : {std::uint64_t{99}, std::uint64_t{10}}) {
        const std::uint64_t count = 100;
        std::vector<std::uint64_t> squares(count, 0);
        std::vector<std::atomic<int>> worked(count);
        std::vector<std::uint64_t> taken;
        common::work_in_order(
            count, threads, ahead,
            [&](std::uint64_t task, unsigned worker) {
              ASSERT_LT(worker, threads);
              squares[task] = task * task;
              ++worked[task];
            },
            [&](std::uint64_t task) {
              EXPECT_EQ(squares[task], task * task);
              taken.push_back(task);
              return task < stop_after;
            });
        const std::string where = std::to_string(threads) + " threads, " + std::to_string(ahead) +
                                  " ahead, stop after " + std::to_string(stop_after);
        ASSERT_EQ(taken.size(), stop_after + 1) << where;
        for (std::uint64_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i) << where;
        for (std::uint64_t i = 0; i < count; ++i) {
          EXPECT_LE(worked[i].load(), 1) << where;
          if (i <= stop_after) {
            EXPECT_EQ(worked[i].load(), 1) << where;
          }
        }
      }
    }
  }
}

// An error of a task comes out in its turn: the first one by task order, and
// none where taking stopped before it.
TEST(WorkInOrder, RaisesTheFirstErrorInTaskOrder) {
  for (const unsigned threads : {1u, 4u}) {
    const auto run = [threads](std::uint64_t stop_after) {
      std::vector<std::uint64_t> taken;
      try {
        common::work_in_order(
            40, threads, 8,
            [](std::uint64_t task, unsigned) {
              if (task == 30) throw common::Error("thirty");
              if (task == 12) throw common::Error("twelve");
            },
            [&](std::uint64_t task) {
              taken.push_back(task);
              return task < stop_after;
            });
      } catch (const common::Error& e) {
        return std::string(e.what()) + " after " + std::to_string(taken.size());
      }
      return "no error after " + std::to_string(taken.size());
    };
    EXPECT_EQ(run(100), "twelve after 12") << threads;
    EXPECT_EQ(run(11), "no error after 12") << threads;
    EXPECT_EQ(run(5), "no error after 6") << threads;
  }
}

// A task whose work runs out of memory on a thread is worked again on the
// calling thread (worker `threads`) in its turn, and only an error there
// comes out.
TEST(WorkInOrder, WorksATaskAgainWhereMemoryRefusedItsThread) {
  for (const unsigned threads : {2u, 4u}) {
    std::vector<std::atomic<int>> on_calling_thread(50);
    std::vector<std::uint64_t> taken;
    common::work_in_order(
        50, threads, 8,
        [&](std::uint64_t task, unsigned worker) {
          if (worker == threads) {
            ++on_calling_thread[task];
          } else if (task % 3 == 0) {
            throw std::bad_alloc();
          }
        },
        [&](std::uint64_t task) {
          taken.push_back(task);
          return true;
        });
    ASSERT_EQ(taken.size(), 50u) << threads;
    for (std::uint64_t i = 0; i < 50; ++i) {
      EXPECT_EQ(taken[i], i);
      EXPECT_EQ(on_calling_thread[i].load(), i % 3 == 0 ? 1 : 0) << i << " on " << threads;
    }
    const auto refused_everywhere = [threads] {
      common::work_in_order(
          10, threads, 4,
          [](std::uint64_t task, unsigned) {
            if (task == 5) throw std::bad_alloc();
          },
          [](std::uint64_t) { return true; });
    };
    EXPECT_THROW(refused_everywhere(), std::bad_alloc);
  }
}

// An error of `take` ends the work as well.
TEST(WorkInOrder, EndsWhenTakingRaises) {
  std::atomic<int> worked = 0;
  EXPECT_THROW(common::work_in_order(
                   1000, 4, 4, [&](std::uint64_t, unsigned) { ++worked; },
                   [](std::uint64_t task) {
                     if (task == 2) throw std::runtime_error("output");
                     return true;
                   }),
               std::runtime_error);
  EXPECT_LE(worked.load(), 2 + 4 + 4);
}

}  // namespace
