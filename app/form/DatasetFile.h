#pragma once
// Reading another project file into a temporary model, for the imports that
// take records from it (the form's boreholes, the libraries).

#include <QString>

namespace morvellattice {
class ModelData;
}

// Reads fileName into other with the kernel's project loader; false after
// the refusal's message (the file unreadable, of another version, or not
// parsing whole: no partial model is taken).
bool readDatasetFile(const QString& fileName, morvellattice::ModelData& other);
