// A program run by a benchmark: its standard output comes back through a pipe (or goes to a
// file), standard error is dropped, and it dies with the benchmark if the benchmark dies first.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class ChildProcess {
public:
    // Starts `args` (args[0] is the program's path). With `outputFile`, standard output goes
    // there instead of the pipe.
    explicit ChildProcess(const std::vector<std::string>& args, const std::string& outputFile = "") {
        int fds[2] = {-1, -1};
        if (outputFile.empty() && ::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        pid_t parent = ::getpid();
        mPid = ::fork();
        if (mPid < 0) throw std::runtime_error("fork failed");
        if (mPid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            int out = outputFile.empty() ? fds[1] : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int null = ::open("/dev/null", O_RDWR);
            if (out < 0 || null < 0) ::_exit(127);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::dup2(null, STDIN_FILENO);
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (outputFile.empty()) {
            ::close(fds[1]);
            mOut = fds[0];
        }
        mName = args.empty() ? "" : args[0];
    }
    ~ChildProcess() {
        Kill();
        if (mOut >= 0) ::close(mOut);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads the output until a line holding `marker` has arrived. Throws, with the last output,
    // when the program ends or `timeout` passes first.
    void WaitForLine(const std::string& marker, std::chrono::milliseconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        size_t searched = mFrom;
        for (;;) {
            size_t found = mOutput.find(marker, searched);
            if (found != std::string::npos) {
                if (mOutput.find('\n', found) != std::string::npos) return;
                searched = found;
            } else {
                searched = std::max(mFrom, mOutput.size() > marker.size() ? mOutput.size() - marker.size() : 0);
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) Fail("did not print \"" + marker + "\" in time");
            pollfd p{mOut, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) < 0) Fail("poll failed");
            char buffer[4096];
            ssize_t n = ::read(mOut, buffer, sizeof buffer);
            if (n == 0) Fail("ended before printing \"" + marker + "\"");
            if (n > 0) mOutput.append(buffer, static_cast<size_t>(n));
        }
    }

    // Waits for the end; answers the exit status (-1 when killed by a signal).
    int Wait() {
        if (mPid <= 0) return mStatus;
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return mStatus;
    }
    void Kill() {
        if (mPid <= 0) return;
        ::kill(mPid, SIGKILL);
        Wait();
    }
    const std::string& output() const { return mOutput; }
    // Later waits look only at the output that arrives from now on.
    void SkipSeen() { mFrom = mOutput.size(); }
    // The process id while it runs (-1 once waited for).
    pid_t pid() const { return mPid; }

private:
    [[noreturn]] void Fail(const std::string& why) {
        Kill();
        std::string tail = mOutput.size() > 2000 ? mOutput.substr(mOutput.size() - 2000) : mOutput;
        throw std::runtime_error(mName + " " + why + "; its last output:\n" + tail);
    }

    pid_t mPid = -1;
    int mOut = -1;
    int mStatus = -1;
    std::string mName;
    std::string mOutput;
    size_t mFrom = 0;
};
