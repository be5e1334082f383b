// The limit of run_program: a run that waits for what never comes is ended
// after its stall time; a run that keeps working is not, however long it
// takes. A test's file that can not be written says why.
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

// A test's file that can not be written ends the test with the system's
// reason, not with a test that goes on from a file that is not there.
TEST(WriteFile, SaysWhyItFailed) {
  const std::string dir = e2e::make_temp_dir();
  try {
    e2e::write_file(dir + "/no/such/folder/t.txt", "1 2\n");
    ADD_FAILURE() << "a file in a missing folder was written";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "can not write the test's file " + dir +
                                         "/no/such/folder/t.txt: No such file or "
                                         "directory");
  }
  e2e::write_file(dir + "/t.txt", "1 2\n");
  EXPECT_EQ(e2e::read_file(dir + "/t.txt"), "1 2\n");
}
