#pragma once
// A blocking receive of one neighbour's message with its MPI code and byte
// count checked. The ghost exchanges wait for their own sends before they
// report a failed or short message, so a receive only records the first
// failure's text and the exchange throws it after the wait.

#include <QString>
#include <mpi.h>

namespace morvelxd {

// Receives `expected` bytes from rank `from` into `into`. The first
// failure's text goes to `failure`: "<owner>::<function>: rank <me>
// expected <n> bytes from rank <from> and received <m> (MPI code <rc>)",
// m = -1 when the receive itself failed; a later failure keeps it.
inline void receiveChecked(void* into, int expected, int from, int tag, int me, const char* owner, const char* function,
                           QString& failure) {
    MPI_Status status;
    status.MPI_ERROR = MPI_SUCCESS;
    const int rc = MPI_Recv(into, expected, MPI_CHAR, from, tag, MPI_COMM_WORLD, &status);
    int received = -1;
    if (rc == MPI_SUCCESS) MPI_Get_count(&status, MPI_CHAR, &received);
    if (failure.isEmpty() && (rc != MPI_SUCCESS || received != expected))
        failure = QStringLiteral("%1::%2: rank %3 expected %4 bytes from rank %5 and received %6 (MPI code %7)")
                      .arg(QLatin1String(owner), QLatin1String(function))
                      .arg(me)
                      .arg(expected)
                      .arg(from)
                      .arg(received)
                      .arg(rc);
}

} // namespace morvelxd
