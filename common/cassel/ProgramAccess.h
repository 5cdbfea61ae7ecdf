#pragma once
// Hand-over of the kernel program between the GUI thread and a kernel
// thread. The kernel thread owns the program while it works and opens
// access windows (AllowAccess) at its communication points; GUI code claims
// the program (ClaimProgram) before it touches it. Without a kernel thread
// every claim is granted at once.
//
// ProgramAccess is the abstract object both sides talk to; the framework's
// GuiProgram implements it. instance() is the most recently built one that
// still exists.

#include <QtGlobal>

namespace morvel {
class IProgram;
}

namespace morvel3d {

class ProgramAccess {
public:
    // timeout of a claim that never gives up
    static constexpr unsigned noTimeout = 0xFFFFFFFFu;

    ProgramAccess();
    virtual ~ProgramAccess();
    ProgramAccess(const ProgramAccess&) = delete;
    ProgramAccess& operator=(const ProgramAccess&) = delete;

    // The program-access object, null before one exists.
    static ProgramAccess* instance();

    virtual void setProgram(morvel::IProgram* program) { program_ = program; }
    virtual bool isAccessGranted() = 0;
    virtual qint64 getHandOverCount() = 0;
    virtual void relayNotice(quint32 type, quint64 value, void* data) = 0;
    virtual void relayNotice2(quint32 type, quint64 value, void* data) = 0;
    virtual void startActivityClock() = 0;
    virtual int setQuit() = 0;
    // End of a GUI claim.
    virtual void releaseClaim() = 0;
    // Start and end of a kernel-side access window.
    virtual void allowAccess() = 0;
    virtual void reclaimAccess() = 0;
    // Start of a GUI claim: true when granted within timeout milliseconds
    // (noTimeout waits as long as it takes).
    virtual bool claimAccess(unsigned timeout) = 0;

    // The program held; read it only under a granted claim.
    morvel::IProgram* program() const { return program_; }

protected:
    morvel::IProgram* program_ = nullptr;
};

// A GUI-side claim of the program for the claim's lifetime. Test granted()
// (and instance() and its program) before using the program.
class ClaimProgram {
public:
    explicit ClaimProgram(unsigned timeout = ProgramAccess::noTimeout);
    ~ClaimProgram();
    ClaimProgram(const ClaimProgram&) = delete;
    ClaimProgram& operator=(const ClaimProgram&) = delete;

    bool granted() const { return granted_; }
    // The claimed program, or null when the claim failed or none is held.
    morvel::IProgram* program() const;
    // Ends the claim before the object goes.
    void release();

private:
    bool granted_ = false;
};

// A kernel-side access window for its lifetime. The end may raise the
// access object's Exception (a claim held too long); it is not raised while
// another exception is leaving the scope.
class AllowAccess {
public:
    AllowAccess();
    ~AllowAccess() noexcept(false);
    AllowAccess(const AllowAccess&) = delete;
    AllowAccess& operator=(const AllowAccess&) = delete;

private:
    bool open_ = false;
    int exceptions_ = 0;
};

} // namespace morvel3d
