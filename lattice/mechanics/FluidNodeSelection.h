#pragma once
// What the proppant and aperture operations of a batch step share: the
// springs they walk (this process's own, in list order), the choice of
// springs by the step's "joint labels" ("All", the whole text in any
// letter case, selects every spring; any other text the springs whose
// joint carries exactly that label, as UTF-8 bytes) and the proppant
// settings they need.

#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "fluid/FluidBHContainer.h"

#include <QString>
#include <QVector>
#include <algorithm>
#include <string>

namespace morvellattice {

class JointLabelSelection {
public:
    explicit JointLabelSelection(const QString& labels)
        : all_(labels.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0), label_(labels.toUtf8().toStdString()) {}

    bool selectsAll() const { return all_; }
    bool passes(const SpringML& spring) const {
        return all_ || (spring.getJointProp() && spring.getJointProp()->name_ == label_);
    }
    // Whether any of the lattice's joints carries the label ("All" always).
    bool namesAJoint(const QVector<JointProp*>& joints) const {
        if (all_) return true;
        for (const JointProp* joint : joints)
            if (joint && joint->name_ == label_) return true;
        return false;
    }

private:
    bool all_;
    std::string label_;
};

// Position in the spring list where this process's springs end (the
// ghosts of a split run follow them).
inline size_t ownSpringEnd(const SpringList& springs) {
    const morvelxd::IMPIDomain* domain = springs.domain();
    const int64_t own = domain && domain->isInitialized() ? domain->ownSpringCount() : -1;
    return own < 0 ? springs.size() : std::min(springs.size(), size_t(own));
}

// The refusal of a proppant placement whose settings are missing: no
// borehole logic or no particle diameter; null when both are there.
inline QString proppantSettingsRefusal(const FluidBHContainer* boreholes) {
    if (!boreholes)
        return QStringLiteral(
            "Make sure that borehole logic is active (injection rates are defined for at least a borehole)\n");
    if (!(boreholes->particleDiameter_ > 0.0))
        return QStringLiteral(
            "Make sure that the proppant particle size defined on Features/Propant tab is greater that ZERO\n");
    return QString();
}

// The refusal for a label that no joint carries.
inline QString unknownJointLabel(const QString& labels) {
    return QStringLiteral("No joint of the lattice carries the label '%1'; nothing was changed\n").arg(labels);
}

} // namespace morvellattice
