#pragma once
// Polled by long-running kernel work on the kernel thread, so that a GUI
// claim of the program can pass and a finished program stops the work.

namespace morvel {

class IPollster {
public:
    virtual ~IPollster() = default;
    // flag true: only let a waiting claim pass; false: also end the work
    // (Exception "quit") once the program is done.
    virtual void poll(bool flag) = 0;
};

} // namespace morvel
