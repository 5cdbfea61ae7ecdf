#include <QApplication>
#include <QMainWindow>
#include <mpi.h>

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
    int rc = 0;
    {
        QApplication app(argc, argv);
        QApplication::setOrganizationName("Morvel");
        QMainWindow window;
        window.setWindowTitle("Dravo");
        window.show();
        rc = app.exec();
    }
    MPI_Finalize();
    return rc;
}
