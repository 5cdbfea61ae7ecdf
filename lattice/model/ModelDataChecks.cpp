/*
 * Compares two models' dimensions, principal stresses and seam stresses, gathering a label for
 * each mismatch so that one message names them all. Stored values are compared without unit
 * conversion.
 */
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QStringList>

namespace morvellattice {

namespace {

// Exact comparison: a NaN component always differs.
bool differs(const DVect3& a, const DVect3& b) { return a != b; }

bool seamStressDiffers(const Seam* a, const Seam* b) {
    // Two null entries count as equal and a null against a seam as different; returning here also
    // keeps the calls below off null pointers.
    if (!a || !b) return a != b;
    return differs(a->sigma1(), b->sigma1()) || differs(a->sigma2(), b->sigma2()) || differs(a->sigma3(), b->sigma3());
}

} // namespace

bool ModelData::checkGeometryandStress(const ModelData* other, QString& error) const {
    if (!other) throw Exception("Geometry/stress check: no model description to compare with");

    QStringList items;
    if (width != other->width) items << QStringLiteral("width");
    if (height != other->height) items << QStringLiteral("height");
    if (length != other->length) items << QStringLiteral("length");
    if (differs(sigma1, other->sigma1) || differs(sigma2, other->sigma2) || differs(sigma3, other->sigma3))
        items << QStringLiteral("stress");

    if (seams.size() != other->seams.size()) {
        items << QStringLiteral("number of seams");
    } else {
        // Seams are paired by position, so order matters; a mismatch at i = 1 is reported as index
        // 2.
        for (size_t i = 0; i < seams.size(); ++i)
            if (seamStressDiffers(seams[i], other->seams[i]))
                items << QStringLiteral("stress on seam index %1").arg(i + 1);
    }

    if (items.isEmpty()) return true;
    error = QStringLiteral("Files have different values for %1.").arg(items.join(QLatin1Char(',')));
    return false;
}

} // namespace morvellattice
