#pragma once
// The block-model text table of the continuum code: lines skipped up to a
// header with a field "sxx" (any case), then one zone per line of exactly 11
// fields (number, centre x y z, sxx syy szz sxy sxz syz, material), split at
// a run of white space, a comma or a semicolon. Only the last line may have
// another count: with more it gives a zone from its first 11 fields, with
// fewer it is dropped. Values are converted to SI by the given factors; the
// reference stress (Pa) is taken off the three normal stresses.

#include "model/ModelSettings.h"

#include "gorsk/Vector.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;

struct BlockModelUnits {
    double coordinate = 1.0;      // to m
    double stress = 1.0;          // to Pa
    double referenceStress = 0.0; // Pa
};

struct BlockModelRead {
    bool ok = false;
    bool headerFound = false;
    QString title; // of the failure's message
    QString error;
    std::vector<morvellattice::BlockModelZone> zones;
    DCube extent;          // of the zone centres; empty without zones
    QStringList materials; // distinct names in the order first used
};

// Told the line number just read and the zones so far, every line.
using BlockModelProgress = std::function<void(int line, int zones)>;

// Reads the whole table from device; fileName names it in messages.
BlockModelRead readBlockModel(QIODevice& device, const QString& fileName, const BlockModelUnits& units,
                              const BlockModelProgress& progress = {});
