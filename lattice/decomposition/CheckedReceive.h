#pragma once
// A blocking receive of one neighbour's message with its MPI code and byte
// count checked. The ghost exchanges wait for their own sends before they
// report a failed or short message, so a receive only records the first
// failure's text and the exchange throws it after the wait.

#include "gorsk/Exception.h"

#include <QString>
#include <mpi.h>

namespace morvelxd {

// A failed exchange: its text and the MPI error code that stands for it
// (the call's own code, MPI_ERR_TRUNCATE for a short message).
class ExchangeFailure : public Exception {
public:
    ExchangeFailure(const QString& text, int code) : Exception(text), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// Records the first failed MPI call of an exchange in failure and code.
inline void checkedCall(int rc, const char* call, int me, const char* owner, const char* function, QString& failure,
                        int& code) {
    if (rc == MPI_SUCCESS || !failure.isEmpty()) return;
    failure = QStringLiteral("%1::%2: rank %3: %4 failed (MPI code %5)")
                  .arg(QLatin1String(owner), QLatin1String(function))
                  .arg(me)
                  .arg(QLatin1String(call))
                  .arg(rc);
    code = rc;
}

// Receives `expected` bytes from rank `from` into `into`. The first
// failure's text goes to `failure`: "<owner>::<function>: rank <me>
// expected <n> bytes from rank <from> and received <m> (MPI code <rc>)",
// m = -1 when the receive itself failed; a later failure keeps it, and
// code the MPI code standing for the first.
inline void receiveChecked(void* into, int expected, int from, int tag, int me, const char* owner, const char* function,
                           QString& failure, int& code) {
    MPI_Status status;
    status.MPI_ERROR = MPI_SUCCESS;
    const int rc = MPI_Recv(into, expected, MPI_CHAR, from, tag, MPI_COMM_WORLD, &status);
    int received = -1;
    if (rc == MPI_SUCCESS) MPI_Get_count(&status, MPI_CHAR, &received);
    if (failure.isEmpty() && (rc != MPI_SUCCESS || received != expected)) {
        code = rc != MPI_SUCCESS ? rc : MPI_ERR_TRUNCATE;
        failure = QStringLiteral("%1::%2: rank %3 expected %4 bytes from rank %5 and received %6 (MPI code %7)")
                      .arg(QLatin1String(owner), QLatin1String(function))
                      .arg(me)
                      .arg(expected)
                      .arg(from)
                      .arg(received)
                      .arg(rc);
    }
}

} // namespace morvelxd
