// The pipe export. One process: one line per open pipe with three running
// sums (squared lengths; pi t^2 f with t the mean average length of the
// pipe's two elements and f the volume factor; the mean volume-to-aperture
// ratio of the two elements), SI throughout. A split run: one row per open
// pipe (cluster, midpoint, flow rate, aperture; output units), gathered to
// rank 0 from the rank owning the pipe's midpoint and ordered by the global
// ids of its two elements.

#include "exports/PipeTableExport.h"

#include "exports/ExportFile.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "fluid/IPipe.h"
#include "model/ModelData.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <vector>

namespace morvellattice {

namespace {

constexpr double pi = 3.141592653589793;

// Output units; the cluster label cut to 23 bytes (empty without a cluster).
struct PipeExportRecord {
    int64_t first;  // smaller global id of the two elements
    int64_t second; // larger
    double midpoint[3];
    double flowRate;
    double aperture;
    char cluster[24];
};

// Pipe i when it is open and has both end elements, else null.
const IPipe* openPipe(const IFJointContainer* joints, uint64_t i) {
    const IPipe* p = joints->getPipe(i);
    return p && p->isOpen() && p->getFJoint1() && p->getFJoint2() ? p : nullptr;
}

} // namespace

void PipeTableExport::write(const char* fileName) const {
    const QString title = QStringLiteral("Export pipes");
    QSaveFile file(QString::fromUtf8(fileName ? fileName : ""));
    QString message;
    if (!session_.check(title, &file, message)) return;
    IGlobal* model = const_cast<IGlobal*>(session_.model());
    const ILattice* lattice = model ? model->getLattice() : nullptr;
    if (!lattice) return;
    const IFJointContainer* joints = model->getFluidJoints();
    const RankGather ranks(session_.domain());
    // every rank of a split run stops together, none waits in the gather
    if (ranks.anyRank(!joints)) {
        if (ranks.writer()) file.commit(); // the empty file stays
        if (!joints)
            session_.warning(title +
                             QStringLiteral(": Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid "
                                            "Option ON."));
        return;
    }
    const bool field = session_.fieldUnits();
    const uint64_t count = joints->getNumberPipes();
    QTextStream out(&file);

    if (!ranks.split()) {
        out << "R*R,pi*avgLen*avgLen*vvfac,volume/aperture" << '\n';
        const double f = model->fluidVolumeFactor();
        double squares = 0.0, discs = 0.0, ratios = 0.0;
        for (uint64_t i = 0; i < count; ++i) {
            const IPipe* p = openPipe(joints, i);
            if (!p) continue;
            const IFJoint* a = p->getFJoint1();
            const IFJoint* b = p->getFJoint2();
            const double length = p->getLength(false);
            const double t = 0.5 * (a->getAverageLength() + b->getAverageLength());
            squares += length * length;
            discs += pi * t * t * f;
            ratios += 0.5 * (a->getVolume(false) / a->getAperture(false) + b->getVolume(false) / b->getAperture(false));
            out << squares << ", " << discs << ", " << ratios << '\n';
        }
        if (!commitExport(out, file, message)) session_.warning(title + QStringLiteral(". ") + message);
        return;
    }

    const morvelxd::IMPIDomain* domain = session_.domain();
    std::vector<PipeExportRecord> mine;
    for (uint64_t i = 0; i < count; ++i) {
        const IPipe* p = openPipe(joints, i);
        if (!p) continue;
        const IFJoint* a = p->getFJoint1();
        const IFJoint* b = p->getFJoint2();
        const DVect3 mid = (a->getPosition(false) + b->getPosition(false)) * 0.5;
        const double point[3] = {mid.x(), mid.y(), mid.z()};
        if (domain->fjointOwnership(point, nullptr, nullptr) != 1) continue;
        PipeExportRecord r;
        std::memset(&r, 0, sizeof r);
        const int64_t ga = domain->globalFJointId(a->getSeq());
        const int64_t gb = domain->globalFJointId(b->getSeq());
        r.first = std::min(ga, gb);
        r.second = std::max(ga, gb);
        const DVect3 at = (a->getPosition(field) + b->getPosition(field)) * 0.5;
        r.midpoint[0] = at.x();
        r.midpoint[1] = at.y();
        r.midpoint[2] = at.z();
        r.flowRate = p->getFlowRate(field);
        r.aperture = p->getAperture(field);
        if (const ICluster* c = p->getCluster())
            RankGather::copyText(r.cluster, sizeof r.cluster,
                                 session_.data() ? session_.data()->clusterLabel(c->getPrintableIndex(), false)
                                                 : c->getPrintableIndex());
        mine.push_back(r);
    }
    const QByteArray all = ranks.toRankZero(QByteArray::fromRawData(
        reinterpret_cast<const char*>(mine.data()), static_cast<int>(mine.size() * sizeof(PipeExportRecord))));
    if (ranks.writer()) {
        std::vector<PipeExportRecord> rows(static_cast<size_t>(all.size()) / sizeof(PipeExportRecord));
        if (!rows.empty()) std::memcpy(rows.data(), all.constData(), rows.size() * sizeof(PipeExportRecord));
        std::stable_sort(rows.begin(), rows.end(), [](const PipeExportRecord& a, const PipeExportRecord& b) {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        });
        out << (field ? "Cluster, x(ft), y(ft), z(ft), Flow Rate(bbl/min), Aperture(in)"
                      : "Cluster, x(m), y(m), z(m), Flow Rate(m3/s), Aperture(m)")
            << '\n';
        int64_t written = 0;
        for (size_t k = 0; k < rows.size(); ++k) {
            const PipeExportRecord& r = rows[k];
            // a pipe gathered twice is written once, the later copy; one with an
            // element without a global id (negative) keeps its row
            if (k + 1 < rows.size() && r.first >= 0 && rows[k + 1].first == r.first && rows[k + 1].second == r.second)
                continue;
            out << (r.cluster[0] ? csvQuoted(QString::fromUtf8(r.cluster)) : QString()) << ", " << r.midpoint[0] << ", "
                << r.midpoint[1] << ", " << r.midpoint[2] << ", " << r.flowRate << ", " << r.aperture << '\n';
            ++written;
        }
        if (!commitExport(out, file, message))
            session_.warning(title + QStringLiteral(". ") + message);
        else
            session_.status(QStringLiteral("Finished exporting pipes. %1 pipes exported").arg(written),
                            static_cast<int>(lattice->springCount()));
    }
    ranks.barrier();
}

} // namespace morvellattice
