// The limit of run_program: a run that waits for what never comes is ended
// after its stall time; a run that keeps working is not, however long it
// takes.
#include "run_program.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RunProgram, EndsAStalledRunAndNoBusyOne) {
  e2e::RunRequest request;
  request.stall_seconds = 1;
  const e2e::RunResult stalled = e2e::run_program({"sleep", "600"}, request);
  EXPECT_EQ(stalled.status, 124);

  // Two stall times of work without a byte of output, in a child of the
  // shell: the time of the session counts, not only the first process's.
  request.args = {"-c", "sh -c 'i=0; while [ $i -lt 2000000 ]; do i=$((i+1)); done; exit 7'"};
  const e2e::RunResult busy = e2e::run_program({"sh"}, request);
  EXPECT_EQ(busy.status, 7);
}

}  // namespace
