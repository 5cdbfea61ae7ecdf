#pragma once
// The kernel's type identifiers of its user-defined scalars, vectors and
// tensors, as picks carry them: asked under a program claim until the
// kernel answers (0 while no program, claim or list is there), then kept
// for the program's life with the list's kernel type name.

#include <QString>

namespace morvel3d {

unsigned getUDScalarType();
unsigned getUDVectorType();
unsigned getUDTensorType();
// The kernel type names that came with the identifiers (empty until then).
QString getUDScalarTypeName();
QString getUDVectorTypeName();
QString getUDTensorTypeName();
// Forgets the three (tests).
void forgetUDTypes();

} // namespace morvel3d
