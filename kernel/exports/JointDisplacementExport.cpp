// The joint displacement export: one line per open fluid element with a
// spring, telling a pre-existing joint ("PEJ") from a microcrack ("MC"),
// with the fluid pressure, the normal displacement across the element, its
// aperture and the midpoint of its spring. One process writes the elements
// in container order; a split run gathers the elements each rank owns to
// rank 0, which writes them in that order too (FluidJoint::splitJointOrder).

#include "exports/JointDisplacementExport.h"

#include "exports/ExportFile.h"
#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "cycle/LatticeInterface.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"

#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <vector>

namespace morvellattice {

namespace {

const char* const title = "Export Joint Normal Displacement";

// Values in output units; in a split run the element's global id and its
// place in the one-process order.
struct JointDisplacementRecord {
    uint8_t joint; // 1 "PEJ", 0 "MC"
    uint8_t unused[7];
    double midpoint[3];
    double pressure;
    double normalDisplacement;
    double aperture;
    int64_t globalId;
    int64_t order[3];
};

// d.n with d the relative displacement of end 1 to end 2 and n the joint
// normal turned to point from end 2 to end 1, or for a microcrack the unit
// branch vector b = p1 - p2 (zero for coincident nodes).
double normalDisplacement(const ISpring* spring, const INode* a, const INode* b, bool field) {
    const DVect3 branch = a->position(field) - b->position(field);
    DVect3 n;
    if (spring->hasJointProp()) {
        n = spring->jointNormal();
        if (!(branch.x() * n.x() + branch.y() * n.y() + branch.z() * n.z() > 0.0)) n = -n;
    } else {
        const double length = branch.mag();
        n = length > 0.0 ? branch / length : branch;
    }
    const DVect3 d = a->displacement(field) - b->displacement(field);
    return d.x() * n.x() + d.y() * n.y() + d.z() * n.z();
}

bool record(const ILattice* lattice, const IFJoint* e, bool field, JointDisplacementRecord& r) {
    if (!e || !e->isOpen()) return false;
    const ISpring* s = e->getSpring();
    if (!s) return false;
    const INode* a = lattice->node(s->end1());
    const INode* b = lattice->node(s->end2());
    if (!a || !b) return false;
    std::memset(&r, 0, sizeof r);
    r.joint = s->hasJointProp() ? 1 : 0;
    const DVect3 mid = (a->position(field) + b->position(field)) * 0.5;
    r.midpoint[0] = mid.x();
    r.midpoint[1] = mid.y();
    r.midpoint[2] = mid.z();
    r.pressure = e->getPressure(field);
    r.normalDisplacement = normalDisplacement(s, a, b, field);
    r.aperture = e->getAperture(field);
    return true;
}

void writeLine(QTextStream& out, const JointDisplacementRecord& r) {
    out << (r.joint ? "PEJ" : "MC") << ", " << r.pressure << ", " << r.normalDisplacement << ", " << r.aperture << ", "
        << r.midpoint[0] << ", " << r.midpoint[1] << ", " << r.midpoint[2] << '\n';
}

QString header(bool field) {
    return QStringLiteral("\"PEJ-MC\"") +
           (field ? QStringLiteral(",Pressure(psi),\"Normal Displacement(in)\", Aperture(in), x(ft), y(ft), "
                                   "z(ft)")
                  : QStringLiteral(",Pressure(Pa),\"Normal Displacement(m)\", Aperture(m), x(m), y(m), z(m)"));
}

} // namespace

void JointDisplacementExport::write(const char* fileName) const {
    session_.begun(QString::fromUtf8(fileName ? fileName : ""));
    if (!fileName || !*fileName) return;
    const QString prefix = QLatin1String(title) + QStringLiteral(": ");
    const IGlobal* model = session_.model();
    const ILattice* lattice = model ? const_cast<IGlobal*>(model)->getLattice() : nullptr;
    const IFJointContainer* joints = lattice ? const_cast<IGlobal*>(model)->getFluidJoints() : nullptr;
    const morvelxd::IMPIDomain* domain = session_.domain();
    const RankGather ranks(domain);
    // every rank of a split run stops together, none waits in a gather
    if (ranks.anyRank(!joints)) {
        if (!joints)
            session_.warning(prefix +
                             (!model ? QStringLiteral("Unable to find 'Global Model Data'.\nDid you run a simulation?")
                              : !lattice ? QStringLiteral("Unable to find 'Lattice Data'.\nDid you run a simulation?")
                                         : QStringLiteral("Unable to find 'Fluid Joint Container'.\nMake sure that you "
                                                          "have Fluid Option ON.")));
        session_.failed(!model || !lattice ? QStringLiteral("there is no model")
                                           : QStringLiteral("the model has no fluid network"));
        return;
    }
    const bool field = session_.fieldUnits();
    QSaveFile file(QString::fromUtf8(fileName));
    QString error;

    if (!ranks.split()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            session_.warning(
                prefix + QStringLiteral("Failed to open file %1. Error %2").arg(file.fileName(), file.errorString()));
            session_.failed(
                QStringLiteral("Failed to open file %1. Error %2").arg(file.fileName(), file.errorString()));
            return;
        }
        QTextStream out(&file);
        out << header(field) << '\n';
        const uint64_t count = joints->getNumberFJoints();
        JointDisplacementRecord r;
        for (uint64_t i = 0; i < count; ++i) {
            if (!model->isModelReady()) break;
            if (record(lattice, joints->getFJoint(i), field, r)) writeLine(out, r);
        }
        if (commitExport(out, file, error))
            session_.written();
        else {
            session_.warning(prefix + error);
            session_.failed(error);
        }
        return;
    }

    // every rank agrees to stop before any of them waits in a gather
    if (ranks.anyRank(!model->isModelReady())) return;
    std::vector<JointDisplacementRecord> mine;
    const uint64_t count = joints->getNumberFJoints();
    JointDisplacementRecord r;
    for (uint64_t i = 0; i < count; ++i) {
        const IFJoint* e = joints->getFJoint(i);
        if (!e) continue;
        const DVect3 at = e->getPosition(false);
        const double point[3] = {at.x(), at.y(), at.z()};
        if (domain->fjointOwnership(point, nullptr, nullptr) != 1) continue;
        if (!record(lattice, e, field, r)) continue;
        r.globalId = domain->globalFJointId(static_cast<int64_t>(i));
        const std::array<int64_t, 3> order = FluidJoint::splitJointOrder(*domain, *static_cast<const FJoint*>(e));
        std::copy(order.begin(), order.end(), r.order);
        mine.push_back(r);
    }
    const QByteArray all = ranks.toRankZero(QByteArray::fromRawData(
        reinterpret_cast<const char*>(mine.data()), static_cast<int>(mine.size() * sizeof(JointDisplacementRecord))));
    bool committed = false;
    if (ranks.writer()) {
        std::vector<JointDisplacementRecord> rows(static_cast<size_t>(all.size()) / sizeof(JointDisplacementRecord));
        if (!rows.empty()) std::memcpy(rows.data(), all.constData(), rows.size() * sizeof(JointDisplacementRecord));
        const auto key = [](const JointDisplacementRecord& x) {
            return std::tie(x.order[0], x.order[1], x.order[2], x.globalId);
        };
        std::stable_sort(
            rows.begin(), rows.end(),
            [&](const JointDisplacementRecord& a, const JointDisplacementRecord& b) { return key(a) < key(b); });
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            error = QStringLiteral("Failed to open file %1. Error %2").arg(file.fileName(), file.errorString());
            session_.warning(QStringLiteral("Export Joint and Microcrack Normal Displacement: ") + error);
        } else {
            QTextStream out(&file);
            out << header(field) << '\n';
            for (size_t k = 0; k < rows.size(); ++k) {
                // an element gathered twice is written once, the later copy; one
                // without a global id (negative) keeps its row
                if (k + 1 < rows.size() && rows[k].globalId >= 0 && key(rows[k + 1]) == key(rows[k])) continue;
                writeLine(out, rows[k]);
            }
            committed = commitExport(out, file, error);
            if (!committed)
                session_.warning(QStringLiteral("Export Joint and Microcrack Normal Displacement: ") + error);
        }
    }
    session_.writtenOnRankZero(ranks, committed, error);
    ranks.barrier();
}

} // namespace morvellattice
