// Work in a child process: its answer comes back whole, however long; a
// child that fails gives no answer, only its status; and it never outlives
// the wait, even when an interruption ends the wait.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "core/in_child.h"
#include "core/program_end.h"
#include "core/signals.h"

namespace {

TEST(InChild, TheAnswerComesBackWhole) {
  const std::string big(1 << 20, 'x');  // more than a pipe holds at once
  ChildAnswer answer = run_in_child([&] { return big + "end"; });
  EXPECT_EQ(answer.status, 0);
  ASSERT_TRUE(answer.text);
  EXPECT_EQ(*answer.text, big + "end");
}

TEST(InChild, AChildThatFailsGivesItsStatusAndNoAnswer) {
  const struct {
    const char* what;
    std::function<std::string()> work;
    int status;
  } cases[] = {
      {"an exit of its own", []() -> std::string { ::_exit(3); }, 3},
      {"a crash", []() -> std::string { ::abort(); }, -1},
      {"an exception", []() -> std::string { throw std::bad_alloc(); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChildAnswer answer = run_in_child(c.work);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_FALSE(answer.text);
  }
}

// What a library might print in the child never reaches the program's own
// standard output or error.
TEST(InChild, TheChildsStandardStreamsGoNowhere) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ChildAnswer answer = run_in_child([] {
    for (int fd : {1, 2}) {
      if (::write(fd, "library message\n", 16) != 16) return std::string("unwritten");
    }
    return std::string("answer");
  });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(answer.text, "answer");
}

// A signal taken while the child works ends the wait at the next look at the
// flags, as in any computation, and the child is killed on the way out.
TEST(InChildDeathTest, AnInterruptionEndsTheWaitAndTheChild) {
  EXPECT_EXIT(
      {
        signals::install();
        int ends[2];
        if (::pipe(ends) != 0) ::_exit(90);
        try {
          run_in_child([&] {
            const pid_t me = ::getpid();
            if (::write(ends[1], &me, sizeof me) != sizeof me) ::_exit(91);
            ::kill(::getppid(), SIGTERM);
            ::raise(SIGSTOP);  // never answers of itself
            return std::string();
          });
        } catch (const ProgramEnd& end) {
          pid_t child = 0;
          if (::read(ends[0], &child, sizeof child) != sizeof child) ::_exit(92);
          // Reaped: no such process any more.
          ::_exit(::kill(child, 0) != 0 && end.status == 128 + SIGTERM ? 0 : 93);
        }
        ::_exit(94);
      },
      [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }, "");
}

}  // namespace
