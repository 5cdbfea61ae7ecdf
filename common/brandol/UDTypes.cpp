/*
 * Looks up each type identifier through its kernel list and keeps it in one record per type. An id
 * of 0 means not yet known, so a failed lookup is tried again at the next call. The name getters
 * only read the record; the matching identifier getter has to succeed first.
 */
#include "brandol/UDTypes.h"

#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "vessik/IUDList.h"

namespace morvel3d {

namespace {

struct Known {
    unsigned id = 0;
    QString name;
};
Known scalarType, vectorType, tensorType;

template <class List> unsigned cached(Known* known) {
    // A known identifier is returned without claiming the program.
    if (known->id) return known->id;
    ClaimProgram claim(ProgramAccess::noTimeout);
    if (!claim.granted() || !claim.program()) return 0;
    if (const List* list = morvel::findInterface<List>(claim.program())) {
        known->id = list->getTypeID();
        known->name = list->getKernelTypeName();
    }
    return known->id;
}

} // namespace

unsigned getUDScalarType() { return cached<IUDScalarList>(&scalarType); }
unsigned getUDVectorType() { return cached<IUDVectorList>(&vectorType); }
unsigned getUDTensorType() { return cached<IUDTensorList>(&tensorType); }
QString getUDScalarTypeName() { return scalarType.name; }
QString getUDVectorTypeName() { return vectorType.name; }
QString getUDTensorTypeName() { return tensorType.name; }
void forgetUDTypes() { scalarType = vectorType = tensorType = Known(); }

} // namespace morvel3d
