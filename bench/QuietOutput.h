#pragma once
// Standard output and error go to /dev/null for a scope: a cycle's own
// timing report and progress lines would bury the benchmark's table.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

class QuietOutput {
public:
    QuietOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        std::cout.flush();
        sink_ = ::open("/dev/null", O_WRONLY);
        if (sink_ < 0) return;
        saved_[0] = ::dup(1);
        saved_[1] = ::dup(2);
        ::dup2(sink_, 1);
        ::dup2(sink_, 2);
    }
    ~QuietOutput() {
        if (sink_ < 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        std::cout.flush();
        for (int fd : {1, 2})
            if (saved_[fd - 1] >= 0) {
                ::dup2(saved_[fd - 1], fd);
                ::close(saved_[fd - 1]);
            }
        ::close(sink_);
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int sink_ = -1;
    int saved_[2] = {-1, -1};
};
