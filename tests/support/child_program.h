#pragma once

#include "support/temp_dir.h"

#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace korvane::test {

// How a child program's standard output and error are set up.
struct Redirections {
    int outputFlags = O_TRUNC; // O_APPEND: standard output adds to what its file holds, as with >>
    bool closeError = false;   // as with 2>&-
};

struct ChildOutcome {
    int status = -1; // the exit status; -1 when the program did not end normally
    std::string out;
    std::string err;
};

// A program (no shell) running beside the test, started with SIGINT, SIGTERM, SIGHUP and SIGPIPE
// at their defaults whatever the test's own are. Its standard output goes to outputFile (a file of
// its own when empty), its standard error to a file of its own. The destructor kills a program
// that was not finished.
class ChildProgram {
public:
    ChildProgram(std::vector<std::string> command, const Redirections& redirections = {},
                 std::string outputFile = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool started() const { return pid_ > 0; }
    bool signal(int number) const;
    // Waits for the program's end and returns what it left; one still running after a minute is
    // killed and fails the test.
    ChildOutcome finish();

private:
    TempDir folder_;
    std::string outputFile_;
    Redirections redirections_;
    pid_t pid_ = -1;
};

// The writing end of a named pipe that a program reads as a file, so that it waits for each line.
class PipeFeed {
public:
    // Waits (at most a minute) until a reader opens the pipe.
    explicit PipeFeed(const std::string& pipeName);
    ~PipeFeed();
    PipeFeed(const PipeFeed&) = delete;
    PipeFeed& operator=(const PipeFeed&) = delete;

    bool opened() const { return descriptor_ >= 0; }
    bool send(const std::string& bytes) const;
    void close();

private:
    int descriptor_ = -1;
};

} // namespace korvane::test
