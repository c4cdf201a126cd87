#include "child_program.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace korvane::test {
namespace {

constexpr int PollsPerMinute = 6000; // of 10 ms each

void pause10ms() {
    ::usleep(10000);
}

} // namespace

ChildProgram::ChildProgram(std::vector<std::string> command, const Redirections& redirections,
                           std::string outputFile)
    : outputFile_(outputFile.empty() ? folder_.pathOf("out") : std::move(outputFile)),
      redirections_(redirections) {
    const std::string errorFile = folder_.pathOf("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile_.c_str(),
                                     O_WRONLY | O_CREAT | redirections.outputFlags, 0600);
    if (redirections.closeError) {
        posix_spawn_file_actions_addclose(&actions, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaddset(&defaults, number);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> argv;
    for (auto& argument : command) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv.front(), &actions, &attributes, argv.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ChildProgram::signal(int number) const {
    return pid_ > 0 && ::kill(pid_, number) == 0;
}

ChildOutcome ChildProgram::finish() {
    ChildOutcome outcome;
    if (pid_ <= 0) {
        return outcome;
    }
    int status = 0;
    for (int polls = 0; ::waitpid(pid_, &status, WNOHANG) == 0; ++polls) {
        if (polls == PollsPerMinute) {
            ADD_FAILURE() << "the program did not end";
            ::kill(pid_, SIGKILL);
        }
        pause10ms();
    }
    pid_ = -1;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = readWholeFile(outputFile_);
    outcome.err = redirections_.closeError ? std::string() : readWholeFile(folder_.pathOf("err"));
    return outcome;
}

PipeFeed::PipeFeed(const std::string& pipeName) {
    ::signal(SIGPIPE, SIG_IGN); // a reader that went early must fail the test, not end it
    for (int polls = 0; polls < PollsPerMinute && descriptor_ < 0; ++polls) {
        descriptor_ = ::open(pipeName.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor_ < 0) {
            pause10ms();
        }
    }
}

PipeFeed::~PipeFeed() {
    close();
}

bool PipeFeed::send(const std::string& bytes) const {
    return ::write(descriptor_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void PipeFeed::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

} // namespace korvane::test
