/*
 * Translates between the kinds a user can pick and the integer type codes stored in a history. One
 * static table ties a button name to its codes, its option family and whether the kind may occur
 * once. code() goes from a kind and its component to the number, and kindOf() searches the same
 * table for the way back, so a new kind needs only a row here, a larger kindCount and a button of
 * that name.
 */
#include "HistoryKinds.h"

namespace historykinds {

// Codes must be unique over the table, since kindOf returns the first match. Component rows use
// the four slots for X, Y, Z and magnitude, with 0 for a slot that has no code; the other rows use
// the first slot only. The stress row stands for ten codes in sequence, 68 to 77, which no other
// row may take. Too many rows fail to compile, but too few leave empty entries at the end.
const std::array<Kind, kindCount>& kinds() {
    static const std::array<Kind, kindCount> table{{
        {"historyApertureRbt", {42, 0, 0, 0}, Family::ModelWide, false},
        {"historyCalibrationForceRbt", {11, 0, 0, 0}, Family::ModelWide, false},
        {"historyClustAvgFluidVelocityRbt", {34, 0, 0, 0}, Family::Cluster, false},
        {"historyClusterFlowRateRbt", {26, 0, 0, 0}, Family::Cluster, false},
        {"historyMacrocrackAreaRbt", {23, 0, 0, 0}, Family::FractureArea, false},
        {"historyClusterPlacedProppantRbt", {47, 0, 0, 0}, Family::Cluster, false},
        {"historyClusterPressureRbt", {13, 0, 0, 0}, Family::Cluster, false},
        {"historyClusterPressureDropRbt", {41, 0, 0, 0}, Family::Cluster, false},
        {"historyClusterTemperatureRbt", {61, 0, 0, 0}, Family::Cluster, false},
        {"historyClusterVolumeRbt", {31, 0, 0, 0}, Family::Cluster, false},
        {"historyClusterVolumeChangeRbt", {43, 0, 0, 0}, Family::Cluster, false},
        {"historyCracksRbt", {12, 0, 0, 0}, Family::ModelWide, true},
        {"historyDisplacementRbt", {4, 5, 6, 57}, Family::Component, false},
        {"historyFlowRateRbt", {8, 0, 0, 0}, Family::ModelWide, false},
        {"historyFluidPressureRbt", {7, 0, 0, 0}, Family::ModelWide, false},
        {"historyFluidSubStepCountRbt", {37, 0, 0, 0}, Family::ModelWide, true},
        {"historyFluidTimeStepRbt", {25, 0, 0, 0}, Family::ModelWide, true},
        {"historyMatrixPorePressureRbt", {16, 0, 0, 0}, Family::ModelWide, false},
        {"historyImplicitSolverNumbInteractionsRbt", {63, 0, 0, 0}, Family::ModelWide, true},
        {"historyShearVolumeRbt", {19, 0, 0, 0}, Family::ModelWide, true},
        {"historyStageInjectedVolumeRbt", {48, 0, 0, 0}, Family::Stage, false},
        {"historyStageInjectedProppantRbt", {49, 0, 0, 0}, Family::Stage, false},
        {"historyStagePlacedProppantRbt", {50, 0, 0, 0}, Family::Stage, false},
        {"historyStageRelUbalVolRbt", {33, 0, 0, 0}, Family::Stage, false},
        {"historyStageUbalVolRbt", {32, 0, 0, 0}, Family::Stage, false},
        {"historyStageVolumeRbt", {51, 0, 0, 0}, Family::Stage, false},
        {"historyStageFeVolumeChangeRbt", {44, 0, 0, 0}, Family::Stage, false},
        {"historySinkFlowRateRbt", {58, 0, 0, 0}, Family::ModelWide, true},
        {"historySinkProducedPowerRbt", {60, 0, 0, 0}, Family::ModelWide, true},
        {"historySinkTemperatureRbt", {62, 0, 0, 0}, Family::ModelWide, true},
        {"historySinkTotalEnergyRbt", {59, 0, 0, 0}, Family::ModelWide, true},
        {"historystimulatedAreaTensionRbt", {20, 0, 0, 0}, Family::StimulatedArea, false},
        {"historystimulatedAreaShearRbt", {21, 0, 0, 0}, Family::StimulatedArea, false},
        {"historystimulatedAreaTotalRbt", {22, 0, 0, 0}, Family::StimulatedArea, false},
        {"historyStressRbt", {68, 0, 0, 0}, Family::Stress, false},
        {"historyFJointTemperatureRbt", {52, 0, 0, 0}, Family::ModelWide, false},
        {"historyTemperatureRbt", {17, 0, 0, 0}, Family::ModelWide, false},
        {"historyTimeFluidCycleRbt", {38, 0, 0, 0}, Family::ModelWide, true},
        {"historyTimeMechanicalCycleRbt", {39, 0, 0, 0}, Family::ModelWide, true},
        {"historyThermalTimeRbt", {55, 0, 0, 0}, Family::ModelWide, true},
        {"historyThermalAdvectionTimeStepRbt", {54, 0, 0, 0}, Family::ModelWide, true},
        {"historyThermalCondTimeStepRbt", {53, 0, 0, 0}, Family::ModelWide, true},
        {"historyTotalCarterLeakoffClusterRbt", {35, 0, 0, 0}, Family::Cluster, false},
        {"historyTotalCarterLeakoffStageRbt", {36, 0, 0, 0}, Family::Stage, false},
        {"historyTotalDisplacementRbt", {27, 28, 29, 0}, Family::Component, false},
        {"historyInflowFracRbt", {10, 0, 0, 0}, Family::ModelWide, true},
        {"historyOutflowFracRbt", {9, 0, 0, 0}, Family::ModelWide, true},
        {"historyInflowMatrixRbt", {65, 0, 0, 0}, Family::ModelWide, true},
        {"historyOutflowMatrixRbt", {64, 0, 0, 0}, Family::ModelWide, true},
        {"historyInflowFracMatrixRbt", {67, 0, 0, 0}, Family::ModelWide, true},
        {"historyOutflowFracMatrixRbt", {66, 0, 0, 0}, Family::ModelWide, true},
        {"historyTotalVolumeRbt", {30, 0, 0, 0}, Family::ModelWide, true},
        {"historyVelocityRbt", {1, 2, 3, 56}, Family::Component, false},
    }};
    return table;
}

// The position in this list is added to the first stress code, so reordering it or inserting a
// name changes the meaning of stored types. The texts are also the keys by which code() finds the
// position, so they must match the entries of the dialog's list exactly.
const QStringList& stressComponents() {
    static const QStringList names{QStringLiteral("Principal Magnitude"),
                                   QStringLiteral("Principal Maximum"),
                                   QStringLiteral("Principal Intermediate"),
                                   QStringLiteral("Principal Minimum"),
                                   QStringLiteral("xx-stress"),
                                   QStringLiteral("xy-stress"),
                                   QStringLiteral("xz-stress"),
                                   QStringLiteral("yy-stress"),
                                   QStringLiteral("yz-stress"),
                                   QStringLiteral("zz-stress")};
    return names;
}

// Returns 0 when the choice has no code: a component outside 0 to 3, an empty slot such as the
// magnitude of total displacement, or an unknown stress name. "xx-stress" is at position 4 and
// gives 68 + 4 = 72.
int32_t code(const Kind& kind, int component, const QString& stressComponent) {
    switch (kind.family) {
    case Family::Component:
        return component >= 0 && component < 4 ? kind.codes[size_t(component)] : 0;
    case Family::Stress: {
        const int entry = int(stressComponents().indexOf(stressComponent));
        return entry < 0 ? 0 : kind.codes[0] + entry;
    }
    default:
        // The other families have a single code, so both component arguments are ignored.
        return kind.codes[0];
    }
}

// Inverse of code(): 29 gives total displacement with component 2, and 70 gives stress with
// component 2, "Principal Intermediate". A number outside the table, such as 14, gives null and
// leaves *component untouched.
const Kind* kindOf(int32_t value, int* component) {
    // Zero marks an empty slot in the table; without this test it would match the missing
    // magnitude of total displacement.
    if (value <= 0) return nullptr;
    for (const Kind& kind : kinds()) {
        // The 10 has to equal the length of stressComponents(), or the last names could be saved
        // but not recognised on loading.
        const int components = kind.family == Family::Component ? 4 : kind.family == Family::Stress ? 10 : 1;
        for (int c = 0; c < components; ++c) {
            const int32_t candidate = kind.family == Family::Stress ? kind.codes[0] + c : kind.codes[size_t(c)];
            if (candidate != value) continue;
            if (component) *component = c;
            return &kind;
        }
    }
    return nullptr;
}

// An unknown code counts as not single.
bool singleInstance(int32_t value) {
    const Kind* kind = kindOf(value);
    return kind && kind->single;
}

} // namespace historykinds
