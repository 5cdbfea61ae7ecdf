#include "BlockModelReader.h"

#include "ImportLines.h"

#include <QIODevice>
#include <QSet>

using morvellattice::BlockModelZone;

namespace {

BlockModelRead readZones(QIODevice& device, const QString& fileName, const BlockModelUnits& units,
                         const BlockModelProgress& progress) {
    BlockModelRead r;
    r.title = QStringLiteral("Error reading BlockModel file");
    if (device.peek(4).size() < 4) {
        r.title = QStringLiteral("Error");
        r.error = QStringLiteral("Unable to read from file %1.").arg(fileName);
        return r;
    }
    const QRegularExpression& separator = imports::blankCommaSemicolon();
    int line = 0;
    for (;;) {
        const QStringList fields = imports::readFields(device, separator, &line);
        if (fields.contains(QStringLiteral("sxx"), Qt::CaseInsensitive)) break;
        if (device.atEnd()) {
            r.error = QStringLiteral("There is no %1 column in the header of the file").arg(QStringLiteral("sxx"));
            return r;
        }
    }
    r.headerFound = true;
    QSet<QString> seen;
    while (!device.atEnd()) {
        if (progress) progress(line, int(r.zones.size()));
        const QStringList f = imports::readFields(device, separator, &line);
        const bool last = device.atEnd();
        if (!last && f.size() != 11) {
            r.error = QStringLiteral("Invalid file format. File %1 has %2 columns on line %3. Expecting 11 columns")
                          .arg(fileName)
                          .arg(f.size())
                          .arg(line);
            r.zones.clear();
            r.extent = DCube();
            return r;
        }
        if (f.size() < 11) break;
        BlockModelZone zone;
        zone.zoneNumber = imports::toInt(f[0]);
        zone.lithology = f[10];
        auto value = [&f](int c) { return imports::toDouble(f[c]); };
        zone.centroid = DVect3(value(1), value(2), value(3)) * units.coordinate;
        zone.normalStress = DVect3(value(4), value(5), value(6)) * units.stress - DVect3(units.referenceStress);
        zone.shearStress = DVect3(value(7), value(8), value(9)) * units.stress;
        if (!seen.contains(zone.lithology)) {
            seen.insert(zone.lithology);
            r.materials << zone.lithology;
        }
        r.extent.expand(zone.centroid);
        r.zones.push_back(zone);
    }
    r.ok = true;
    return r;
}

} // namespace

BlockModelRead readBlockModel(QIODevice& device, const QString& fileName, const BlockModelUnits& units,
                              const BlockModelProgress& progress) {
    try {
        return readZones(device, fileName, units, progress);
    } catch (const imports::LineTooLong& tooLong) {
        BlockModelRead r;
        r.title = QStringLiteral("Error reading BlockModel file");
        r.error = imports::tooLongMessage(tooLong, fileName);
        return r;
    }
}
