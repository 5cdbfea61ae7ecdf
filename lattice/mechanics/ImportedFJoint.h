#pragma once
// One imported fluid node, mapped onto the lattice's fluid elements by the
// fluid-node import. SI units.

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace morvellattice {

struct ImportedFJoint {
    double x = 0.0; // position in model coordinates, m
    double y = 0.0;
    double z = 0.0;
    double aperture = 0.0;              // m
    double proppantConcentration = 0.0; // kg/m2 of joint area
};

// Both imports let interface events run before every this many records.
constexpr size_t importedRecordsPerEventCheck = 5000;

// The report line of both imports: "Fluid mapped M. (P% of total)", P =
// M x 100 / records in the shortest form (0 without records).
inline QString importedShareLine(int64_t mapped, size_t records) {
    const double share = records > 0 ? double(mapped) * 100.0 / double(records) : 0.0;
    return QStringLiteral("Fluid mapped %1. (%2% of total)")
        .arg(mapped)
        .arg(QString::number(share, 'g', QLocale::FloatingPointShortest));
}

} // namespace morvellattice
