#pragma once
// A value text of the project tree that can be read as a three-component
// vector: "1,2,3" is (1, 2, 3).

#include "gorsk/Vector.h"

#include <QString>

namespace morvellattice {

class DataString : public QString {
public:
    DataString() = default;
    DataString(const QString& text) : QString(text) {}
    DataString(const char* text) : QString(QString::fromUtf8(text)) {}

    // The text split at every comma (empty parts kept): one part gives
    // (x, 0, 0), two (x, y, 0), three or more the first three. Each part is
    // converted as a whole in the C locale, blanks around it allowed; a part
    // that is no number gives 0.
    Vector3<double> toVect3() const;
    // As toVect3, base-10 integers: "1.5,2" gives (0, 2, 0).
    Vector3<int> toIVect3() const;
};

} // namespace morvellattice
