// The microcrack export on an export grid: for every cell, the fracture
// data of the zone of the model's zone grid that holds the cell's centroid
// (porosity, permeability tensor and, in the i, j, k layout, pressure,
// saturation, joint involvement and crack count).
//
// The zone data are held in SI (volumes m3, permeability sums m2 x m3), so
// porosity, saturation and permeability divide by the zone volume in m3;
// permeability is shown in mD (1.013249966e15 mD per m2) in field units.
// In a split run a zone's springs may lie on several processes: every rank
// sends the crack shares of its own springs (by midpoint) in the zones the
// cells fall in, and rank 0 adds them zone by zone in global spring order,
// the order one process adds them in, before it writes every row.

#include "exports/MicrocrackGridTableExport.h"

#include "exports/ExportFile.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"
#include "zones/ZoneData.h"

#include "gorsk/Exception.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace morvellattice {

namespace {

QString header(bool ijk, bool field) {
    const char* const centroidField[] = {"X", "Y", "Z", "k XX(mD)", "k YY(mD)", "k ZZ(mD)", "Porosity"};
    const char* const centroidSI[] = {"X", "Y", "Z", "k XX(m2)", "k YY(m2)", "k ZZ(m2)", "Porosity"};
    const char* const ijkField[] = {"i",
                                    "j",
                                    "k",
                                    "Porosity",
                                    "k XX(mD)",
                                    "k XY(mD)",
                                    "k XZ(mD)",
                                    "k YX(mD)",
                                    "k YY(mD)",
                                    "k YZ(mD)",
                                    "k ZX(mD)",
                                    "k ZY(mD)",
                                    "k ZZ(mD)",
                                    "Pressure(psi)",
                                    "Saturation",
                                    "Fault",
                                    "Fracture Type",
                                    "Micro Crack Counter"};
    const char* const ijkSI[] = {
        "i",          "j",        "k",          "Porosity",           "k XX(m2)", "k XY(m2)", "k XZ(m2)",
        "k YX(m2)",   "k YY(m2)", "k YZ(m2)",   "k ZX(m2)",           "k ZY(m2)", "k ZZ(m2)", "Pressure(Pa)",
        "Saturation", "Fault",    "Joint List", "Micro Crack Counter"};
    const char* const* names = ijk ? (field ? ijkField : ijkSI) : (field ? centroidField : centroidSI);
    const int count = ijk ? 18 : 7;
    QString line;
    for (int i = 0; i < count; ++i) {
        if (i > 0) line += QLatin1Char(',');
        line += csvQuoted(QLatin1String(names[i]));
    }
    return line;
}

// The text of one located cell: the zone's values when shown, else zeros.
void formatRow(QTextStream& row, const DVect3& point, const IVect3& ijk, bool ijkLayout, bool field,
               const IZoneData* data, double volume, bool shown) {
    if (ijkLayout)
        row << ijk.x() << ',' << ijk.y() << ',' << ijk.z();
    else
        row << point.x() << ',' << point.y() << ',' << point.z();
    if (!shown) {
        if (ijkLayout)
            row << ",0,0,0,0,0,0,0,0,0,0,0,0," << csvQuoted(QStringLiteral("NO")) << ','
                << csvQuoted(QStringLiteral("N/A")) << ',' << csvQuoted(QStringLiteral("N/A"));
        else
            row << ",0,0,0,0";
        return;
    }
    const SymTensor& k = data->permeabilitySum();
    const double f = units::shownFactor(field, units::millidarcyPerSquareMetre) / volume;
    const double porosity = data->fractureVolume() / volume;
    if (ijkLayout)
        row << ',' << porosity << ',' << k.xx() * f << ',' << k.xy() * f << ',' << k.xz() * f << ',' << k.xy() * f
            << ',' << k.yy() * f << ',' << k.yz() * f << ',' << k.xz() * f << ',' << k.yz() * f << ',' << k.zz() * f
            << ',' << data->meanMatrixPressure(field) << ',' << data->fluidVolume() / volume << ','
            << csvQuoted(data->hasJointSprings()) << ',' << csvQuoted(data->jointSetNames()) << ','
            << data->modelStateCountSum();
    else
        row << ',' << k.xx() * f << ',' << k.yy() * f << ',' << k.zz() * f << ',' << porosity;
}

// A crack share as it travels to rank 0: the flags, the sums in their bit
// patterns, the link count, then the joint-set name.
struct SharePacket {
    uint8_t active, joint;
    double values[11]; // length, fracture, fluid volume, pressure, fraction, xx yy zz xy xz yz
    int32_t linkCount;
};

void packShare(QByteArray& bytes, const CrackShare& c) {
    SharePacket p;
    std::memset(&p, 0, sizeof p); // no stray padding bytes on the wire
    p.active = uint8_t(c.active);
    p.joint = uint8_t(c.joint);
    const SymTensor& k = c.permeability;
    const double values[11] = {c.length, c.fractureVolume, c.fluidVolume, c.matrixPressure, c.fluidFraction, k.xx(),
                               k.yy(),   k.zz(),           k.xy(),        k.xz(),           k.yz()};
    std::memcpy(p.values, values, sizeof values);
    p.linkCount = c.linkCount;
    bytes.resize(0);
    bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
    if (c.joint && c.jointSet) bytes.append(c.jointSet);
}

// A received share; name holds the joint-set name share.jointSet points to.
struct ReceivedShare {
    int64_t zone = 0, key = 0;
    CrackShare share;
    QByteArray name;
};

bool unpackShare(const QByteArray& bytes, ReceivedShare& r) {
    SharePacket p;
    if (size_t(bytes.size()) < sizeof p) return false;
    std::memcpy(&p, bytes.constData(), sizeof p);
    CrackShare& c = r.share;
    c.active = p.active != 0;
    c.joint = p.joint != 0;
    c.length = p.values[0];
    c.fractureVolume = p.values[1];
    c.fluidVolume = p.values[2];
    c.matrixPressure = p.values[3];
    c.fluidFraction = p.values[4];
    c.permeability = SymTensor(p.values[5], p.values[6], p.values[7], p.values[8], p.values[9], p.values[10]);
    c.linkCount = p.linkCount;
    r.name = bytes.mid(int(sizeof p));
    return true;
}

DVect3 springMidpoint(const ILattice& lattice, const ISpring& spring) {
    const INode* a = lattice.node(spring.end1());
    const INode* b = lattice.node(spring.end2());
    if (!a || !b) throw Exception("Spring %1 of a zone refers to a missing node", spring.id());
    return (a->position(false) + b->position(false)) * 0.5;
}

} // namespace

void MicrocrackGridTableExport::write(const QString& fileName, const ExportGridCells& cells, bool* cancel) const {
    const MicrocrackGridSettings& settings = settings_;
    const bool includeNatural = settings.includeNaturalFractures;
    const double apertureCap = settings.apertureCap;
    const bool subLattice = settings.subLattice;
    const double threshold = settings.connectivityThreshold;
    const bool includeOpen = settings.includeOpenFractures;
    const bool reserved = false; // the zones' spare argument, not read
    const bool ijkLayout = settings.ijkLayout;
    const bool connectedOnly = settings.connectedOnly;
    QSaveFile file(fileName);
    session_.begun(fileName);
    QString message;
    if (!session_.checkShown(QString(), &file, message)) return;
    const RankGather ranks(session_.domain());

    // Reasons to stop, agreed by every rank before any of them returns.
    enum Stop { Go = 0, Silent, NoSubLattice, NoFluid };
    IGlobal* model = const_cast<IGlobal*>(session_.model());
    const ILattice* lattice = model ? model->getLattice() : nullptr;
    Stop stop = Go;
    if (!model || !lattice)
        stop = Silent;
    else if (subLattice && !session_.kernel().getSubLatticeGrid())
        stop = Silent;
    else if (subLattice && !(lattice = model->getSubLattice()))
        stop = NoSubLattice;
    else if (!model->getFluidJoints())
        stop = NoFluid;
    for (Stop s : {Silent, NoSubLattice, NoFluid})
        if (ranks.anyRank(stop == s)) {
            stop = s;
            break;
        }
    if (stop == NoSubLattice) {
        session_.status(QStringLiteral("Unable to find 'Sub-Lattice'.\nMake sure that you have activated "
                                       "Sub-Lattice checkbox on Solution/Mechanical Tab."),
                        0);
        session_.failed(QStringLiteral("the model has no sub-lattice"));
    }
    if (stop == NoFluid) {
        session_.status(
            QStringLiteral("Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON."), 0);
        session_.failed(QStringLiteral("the model has no fluid network"));
    }
    if (stop != Go) return;

    const bool field = session_.fieldUnits();
    const bool writer = ranks.writer();
    const int total = static_cast<int>(cells.size());
    session_.status(QStringLiteral("Start exporting microcracks..."), 0);
    session_.resetProgress(total);
    QTextStream out(&file);
    out.setRealNumberNotation(QTextStream::ScientificNotation);
    if (writer) out << header(ijkLayout, field) << '\n';

    // One process writes each located cell's row at once; a split run
    // keeps the located zone of every cell (-1 none) for the rows rank 0
    // forms from the gathered shares.
    QString text;
    QTextStream row(&text);
    row.setRealNumberNotation(QTextStream::ScientificNotation);
    std::vector<int32_t> zoneOfCell;
    int64_t mapped = 0, missed = 0;
    bool stopped = false;
    IGrid* grid = nullptr;
    DCube box;
    try {
        grid = subLattice ? model->getSubLatticeZoneGrid() : model->getZoneGrid();
        if (!grid) throw Exception("The model has no zone grid");
        grid->resetZoneData();
        box = DCube(model->extentMin(), model->extentMax());
        if (ranks.split()) zoneOfCell.reserve(size_t(total));
        for (int i = 0; i < total; ++i) {
            if (i % 10000 == 0 && !session_.progressPoint(i, cancel)) {
                stopped = true;
                break;
            }
            const DVect3 point = units::toSI(cells[size_t(i)].first, field, units::metresPerFoot);
            const int32_t index = grid->locateZone(point);
            if (index < 0)
                ++missed;
            else
                ++mapped;
            if (ranks.split()) zoneOfCell.push_back(index);
            if (index < 0 || ranks.split()) continue;
            auto* zone = dynamic_cast<IZoneExport*>(grid->zone(index));
            if (!zone) throw Exception("Zone %1 of the zone grid carries no fracture data", int64_t(index));
            const IZoneData* data =
                zone->fractureData(lattice, field, includeNatural, &apertureCap, includeOpen, reserved, connectedOnly);
            const double volume = zone->volume(false);
            const double connectivity = data->fluidFraction() * double(data->crackNumber());
            const bool shown = threshold < connectivity && box.contains(point) && volume > 0.0;
            text.clear();
            formatRow(row, point, cells[size_t(i)].second, ijkLayout, field, data, volume, shown);
            row.flush();
            out << text << '\n';
        }
    } catch (const Exception&) {
        stopped = true;
    }

    if (ranks.split()) {
        // Every rank's shares of its own springs in the zones the cells fall
        // in, keyed by zone and global spring id. Sub-lattice springs have no
        // global id: they are keyed by their place in the zone's list, which
        // orders them as one process does while every rank lists them alike.
        stopped = ranks.anyRank(stopped);
        QByteArray block;
        if (!stopped) {
            try {
                std::vector<int32_t> zones(zoneOfCell);
                std::sort(zones.begin(), zones.end());
                zones.erase(std::unique(zones.begin(), zones.end()), zones.end());
                const morvelxd::IMPIDomain* domain = session_.domain();
                QByteArray bytes;
                bytes.reserve(int(sizeof(SharePacket)) + 64);
                CrackShare share;
                for (const int32_t z : zones) {
                    if (z < 0) continue;
                    const IZone* zone = grid->zone(z);
                    if (!zone) throw Exception("Zone %1 of the zone grid does not exist", int64_t(z));
                    const std::vector<const ISpring*>& list = zone->springs();
                    for (size_t k = 0; k < list.size(); ++k) {
                        const ISpring* spring = list[k];
                        if (!spring || !crackShare(*lattice, *spring, includeNatural, apertureCap, includeOpen,
                                                   connectedOnly, share))
                            continue;
                        if (!ranks.ownsPoint(springMidpoint(*lattice, *spring))) continue;
                        const int64_t key = subLattice ? int64_t(k) : domain->globalSpringId(spring->id());
                        if (key < 0) throw Exception("Spring %1 has no global id", spring->id());
                        packShare(bytes, share);
                        RankGather::appendRow(block, z, key, bytes);
                    }
                }
            } catch (const Exception&) {
                stopped = true;
                block.clear();
            }
        }
        stopped = ranks.anyRank(stopped);
        QByteArray all;
        try {
            all = ranks.toRankZero(block);
        } catch (const Exception&) {
            stopped = true; // on every rank
        }

        // Rank 0: each zone's sums in global spring order, then the rows.
        if (writer && !stopped) {
            try {
                std::vector<ReceivedShare> shares;
                bool whole = RankGather::readRows(all, [&](int64_t zone, int64_t key, const QByteArray& bytes) {
                    ReceivedShare r;
                    r.zone = zone;
                    r.key = key;
                    if (unpackShare(bytes, r))
                        shares.push_back(std::move(r));
                    else
                        whole = false;
                });
                if (!whole) throw Exception("The crack shares of the processes arrived incomplete");
                std::sort(shares.begin(), shares.end(), [](const ReceivedShare& a, const ReceivedShare& b) {
                    return a.zone != b.zone ? a.zone < b.zone : a.key < b.key;
                });
                std::map<int64_t, ZoneData> zoneData;
                for (size_t n = 0; n < shares.size(); ++n) {
                    ReceivedShare& r = shares[n];
                    if (n > 0 && shares[n - 1].zone == r.zone && shares[n - 1].key == r.key)
                        throw Exception("Spring %1 of zone %2 was counted by two processes", r.key, r.zone);
                    r.share.jointSet = r.name.constData();
                    zoneData[r.zone].addCrack(r.share);
                }
                for (auto& z : zoneData)
                    z.second.finishCracks();
                for (int i = 0; i < total; ++i) {
                    const int32_t index = zoneOfCell[size_t(i)];
                    if (index < 0) continue;
                    auto* zone = dynamic_cast<IZoneExport*>(grid->zone(index));
                    if (!zone) throw Exception("Zone %1 of the zone grid carries no fracture data", int64_t(index));
                    const ZoneData& data = zoneData[index];
                    const double volume = zone->volume(false);
                    const double connectivity = data.fluidFraction() * double(data.crackNumber());
                    const DVect3 point = units::toSI(cells[size_t(i)].first, field, units::metresPerFoot);
                    const bool shown = threshold < connectivity && box.contains(point) && volume > 0.0;
                    text.clear();
                    formatRow(row, point, cells[size_t(i)].second, ijkLayout, field, &data, volume, shown);
                    row.flush();
                    out << text << '\n';
                }
            } catch (const Exception&) {
                stopped = true;
            }
        }
        stopped = ranks.fromRankZero(stopped ? 1 : 0) != 0;
    }

    bool written = true;
    QString failure = QStringLiteral("Failed to write file %1").arg(fileName);
    if (writer) written = commitExport(out, file, failure);
    written = ranks.fromRankZero(written ? 1 : 0) != 0;
    ranks.barrier();
    if (!written) {
        session_.status(failure, 0);
        session_.failed(failure);
        return;
    }
    if (stopped) {
        session_.status(QStringLiteral("Error processing sub-lattice microcrack export"), 0);
        session_.failed(QStringLiteral("Error processing sub-lattice microcrack export"));
        return;
    }
    session_.written();
    session_.status(QStringLiteral("\tTotal points on grid: %1.\n\tPoints mapped         %2.\n\tPoints Missed:        "
                                   "%3.\nFinished exporting microcracks\n")
                        .arg(total)
                        .arg(static_cast<qlonglong>(mapped))
                        .arg(static_cast<qlonglong>(missed)),
                    total);
}

} // namespace morvellattice
