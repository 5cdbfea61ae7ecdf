#pragma once
// Named tests run on the model in memory by external test drivers that link
// the kernel library. No state.

#include <QString>

namespace morvellattice {

class ModelData;

class Test {
public:
    // The text of the test "average aperture" (exact name); empty for any
    // other name.
    QString test(const QString& name, ModelData* model);

private:
    // "You need to start a simulation before running this tool." without a
    // model in the lattice facade; otherwise empty.
    QString averageAperture(ModelData* model);
};

} // namespace morvellattice
