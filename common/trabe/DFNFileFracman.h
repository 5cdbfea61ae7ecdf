#pragma once
// The FracMan ASCII fracture file (".fab"), as the kernel's FracMan export
// writes it:
//
//   BEGIN FORMAT            key = value lines; No_Fractures, when given,
//   ...                     must equal the number of fractures read
//   END FORMAT
//   BEGIN PROPERTIES        PropN = (Type) "Name", one per property, in
//   ...                     column order
//   END PROPERTIES
//   BEGIN SETS ... END SETS           (not read)
//   BEGIN FRACTURE
//     number vertices set value...    one value per property
//     k x y z                         'vertices' lines, k = 1..vertices
//     0 nx ny nz                      the normal (optional, not kept)
//   END FRACTURE
//   BEGIN TESSFRACTURE END TESSFRACTURE    must be empty
//   BEGIN ROCKBLOCK ... END ROCKBLOCK      (not read)
//
// Keywords are compared without regard to case; fields are separated by
// blanks or tabs, a double-quoted field may hold blanks. A fracture has 3 to
// 100000 vertices; a line, with its line end, is at most 1 MiB. Blank lines are skipped
// anywhere; any other text outside a section is a fault.

#include "trabe/DFNFile.h"

namespace dfn {

class DFNFileFracman : public DFNFile {
public:
    using DFNFile::DFNFile;
    QString readFile(const DVect3& origin, const double& limit) override;
};

} // namespace dfn
