// The listener that writes each skipped test to E2E_SKIP_LOG. It is added to
// GoogleTest's listeners when the program starts, before main, so every test
// program that links run_program reports its skips without code of its own.
#include "skips.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace e2e {

bool missing_needs_fail() {
  const char* log = std::getenv("E2E_SKIP_LOG");
  return log != nullptr && *log != 0;
}

namespace {

// The reason is kept when the skip is reported and written when the test
// ends: GoogleTest holds its own lock while it reports a result, so the
// listener may not ask it anything there.
class SkipLog : public testing::EmptyTestEventListener {
  std::string reason_;

  void OnTestStart(const testing::TestInfo&) override { reason_.clear(); }

  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.skipped()) reason_ = result.message();
  }

  void OnTestEnd(const testing::TestInfo& test) override {
    const char* log = std::getenv("E2E_SKIP_LOG");
    if (!test.result()->Skipped() || log == nullptr || *log == 0) return;
    const char* label = std::getenv("E2E_SKIP_LABEL");
    std::string line = label != nullptr && *label != 0 ? std::string(label) + " " : std::string();
    line += std::string(test.test_suite_name()) + "." + test.name() + ": ";
    for (const char c : reason_) line += c == '\n' ? ' ' : c;
    line += "\n";
    // One write of a file opened to append: the lines of test programs that
    // run side by side do not mix.
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) close(fd);
    if (!written) {
      // A skip that the list would not show must not pass unseen.
      std::fprintf(stderr, "can not write the skip of %s to %s\n", test.name(), log);
      std::exit(1);
    }
  }
};

const bool added = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new SkipLog);
  return true;
}();

}  // namespace

}  // namespace e2e
