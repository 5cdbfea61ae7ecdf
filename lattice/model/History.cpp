/*
 * Translates history kind codes to and from their project-file names and builds the display label
 * of a history. Two constant tables carry the data: typeNames serves typeName and typeFromName,
 * while labelTexts serves label through findLabel. Both hold the same set of codes, so a new kind
 * needs a row in each. label finds the row, prepares the name, layer and location pieces, and
 * joins them as the row's LabelKind directs. Nothing here changes shared state, so the calls need
 * no particular order.
 */
#include "model/History.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

// Pairs a kind code with its project-file text. The codes have gaps, so the lookups compare type
// and never use it as an index.
struct TypeName {
    int32_t type;
    const char* name;
};

// Project-file names, as the writer produces them.
const TypeName typeNames[] = {
    {1, "x-velocity"},
    {2, "y-velocity"},
    {3, "z-velocity"},
    {4, "x-displacement"},
    {5, "y-displacement"},
    {6, "z-displacement"},
    {7, "fluid pressure"},
    {8, "flow rate"},
    {9, "total fracture outflow"},
    {10, "total fracture inflow"},
    {11, "calibration force"},
    {12, "cracks"},
    {13, "cluster pressure"},
    {16, "matrix pore pressure"},
    {17, "temperature"},
    {19, "sheared volume"},
    {20, "stimulated area tension"},
    {21, "stimulated area shear"},
    {22, "stimulated area return"},
    {23, "fracture area"},
    {25, "fluid time step"},
    {26, "cluster flow rate"},
    {27, "total x-disp"},
    {28, "total y-disp"},
    {29, "total z-disp"},
    {30, "total volume"},
    {31, "cluster volume"},
    {32, "stage unbalanced volume"},
    {33, "stage relative unbalanced volume"},
    {34, "cluster average fluid velocity"},
    {35, "cluster total carter leak-off"},
    {36, "stage total carter leak-off"},
    {37, "fluid sub-step count"},
    {38, "fluid cycle time"},
    {39, "mechanical cycle time"},
    {40, "average viscosity"},
    {41, "cluster pressure drop"},
    {42, "aperture"},
    {43, "cluster volume change"},
    {44, "stage volume change"},
    {47, "cluster placed proppant"},
    {48, "stage injected volume"},
    {49, "stage injected proppant"},
    {50, "stage placed proppant"},
    {51, "stage volume"},
    {52, "fluid temperature"},
    {53, "thermal conduction time step"},
    {54, "thermal advection time step"},
    {55, "thermal time"},
    {56, "mag-velocity"},
    {57, "mag-displacement"},
    {58, "sink flow rate"},
    {59, "sink total energy"},
    {60, "sink produced power"},
    {61, "cluster temperature"},
    {62, "sink temperature"},
    {63, "Number of Iterations(implicit solver)"},
    {64, "total matrix outflow"},
    {65, "total matrix inflow"},
    {66, "total fracture and matrix outflow"},
    {67, "total fracture and matrix inflow"},
    {68, "principal magnitude stress"},
    {69, "principal maximum stress"},
    {70, "principal intermediate stress"},
    {71, "principal minimum stress"},
    {72, "xx-stress"},
    {73, "xy-stress"},
    {74, "xz-stress"},
    {75, "yy-stress"},
    {76, "yz-stress"},
    {77, "zz-stress"},
};

// A second spelling that typeFromName accepts for code 23. typeName gives "fracture area" for that
// code, so this spelling is read but not handed out.
constexpr const char* fractureAreaAlias = "microcrack area";

// How a kind's label is made.
enum class LabelKind {
    Point,      // text, name part, location
    Model,      // text, name part
    Cluster,    // %1 cluster label; %2 (or appended) name part
    RawCluster, // %1 the cluster key itself, then name part
    Stage,      // %1 stage name; %2 (or appended) name part
    Stimulated, // by stimulated-area type; %1 name part, %2 layer text
};

// A row that gives one text leaves text[1] and text[2] null, because aggregate initialization
// zeroes what the braces omit. Only the Stimulated case may therefore index past text[0].
struct LabelText {
    int32_t type;
    LabelKind kind;
    const char* text[3]; // Stimulated: one per area type; others: text[0]
};

// The placeholders must suit the row's kind. Point and Model texts are shown as they stand, so a
// %1 in one would appear literally. Cluster, RawCluster and Stage texts need a %1, or the label
// would not say which cluster or stage it means.
const LabelText labelTexts[] = {
    {1, LabelKind::Point, {"X vel."}},
    {2, LabelKind::Point, {"Y vel."}},
    {3, LabelKind::Point, {"Z vel."}},
    {4, LabelKind::Point, {"X disp."}},
    {5, LabelKind::Point, {"Y disp."}},
    {6, LabelKind::Point, {"Z disp."}},
    {7, LabelKind::Point, {"Fluid pressure."}},
    {8, LabelKind::Point, {"Flow rate."}},
    {9, LabelKind::Model, {"Total fracture outflow"}},
    {10, LabelKind::Model, {"Total fracture inflow"}},
    {11, LabelKind::Model, {"Calibration Force"}},
    {12, LabelKind::Model, {"Cracks"}},
    {13, LabelKind::Cluster, {"Cluster %1 pressure"}},
    {16, LabelKind::Point, {"Matrix pore pressure"}},
    {17, LabelKind::Point, {"Temperature"}},
    {19, LabelKind::Model, {"Sheared volume"}},
    {20,
     LabelKind::Stimulated,
     {"Stimulated Area in Tension (Connected):%1, %2", "Stimulated Area in Tension (Propped):%1, %2",
      "Stimulated Area in Tension (Connected and Propped):%1, %2"}},
    {21,
     LabelKind::Stimulated,
     {"Stimulated Area in Shear (Connected):%1", "Stimulated Area in Shear (Propped):%1",
      "Stimulated Area in Shear (Connected and Propped):%1"}},
    {22,
     LabelKind::Stimulated,
     {"Stimulated Area in Shear and Tension (Injection rate):%1", "Stimulated Area in Shear and Tension (Propped):%1",
      "Stimulated Area in Shear and Tension (Injection rate and Propped):%1"}},
    {23, LabelKind::Cluster, {"Fracture Area for cluster %1 - %2"}},
    {25, LabelKind::Model, {"Fluid Time Step"}},
    {26, LabelKind::Cluster, {"Cluster %1 flow rate"}},
    {27, LabelKind::Point, {"Total X disp."}},
    {28, LabelKind::Point, {"Total Y disp."}},
    {29, LabelKind::Point, {"Total Z disp."}},
    {30, LabelKind::Model, {"Total volume"}},
    {31, LabelKind::RawCluster, {"Cluster %1 volume"}},
    {32, LabelKind::Stage, {"Stage %1 unbalanced volume"}},
    {33, LabelKind::Stage, {"Stage %1 relative unbalanced volume"}},
    {34, LabelKind::Cluster, {"Cluster %1 average fluid velocity"}},
    {35, LabelKind::Cluster, {"Total carter leak-off for cluster %1 - %2"}},
    {36, LabelKind::Stage, {"Total carter leak-off for stage %1 - %2"}},
    {37, LabelKind::Model, {"Fluid Sub-step count - "}},
    {38, LabelKind::Model, {"Fluid cycle time - "}},
    {39, LabelKind::Model, {"Mechanical cycle time - "}},
    {40, LabelKind::Model, {"Avg fluid viscosity"}},
    {41, LabelKind::Cluster, {"Cluster %1 pressure drop"}},
    {42, LabelKind::Point, {"Aperture."}},
    {43, LabelKind::RawCluster, {"Cluster %1 volume change"}},
    {44, LabelKind::Stage, {"Stage %1 volume change"}},
    {47, LabelKind::Cluster, {"Cluster %1 placed proppant"}},
    {48, LabelKind::Stage, {"Stage injected volume %1 - %2"}},
    {49, LabelKind::Stage, {"Stage injected proppant %1 - %2"}},
    {50, LabelKind::Stage, {"Stage placed proppant %1 - %2"}},
    {51, LabelKind::Stage, {"Stage volume %1 - %2"}},
    {52, LabelKind::Point, {"Fluid temperature."}},
    {53, LabelKind::Model, {"Convection Thermal Time Step"}},
    {54, LabelKind::Model, {"Advection Thermal Time Step"}},
    {55, LabelKind::Model, {"Thermal Time"}},
    {56, LabelKind::Point, {"Mag vel."}},
    {57, LabelKind::Point, {"Mag disp."}},
    {58, LabelKind::Model, {"Sink flow rate"}},
    {59, LabelKind::Model, {"Sink total energy"}},
    {60, LabelKind::Model, {"Sink produced power"}},
    {61, LabelKind::Cluster, {"Cluster %1 temperarure"}},
    {62, LabelKind::Model, {"Sink temperarure"}},
    {63, LabelKind::Model, {"Implicit solver number of interactions"}},
    {64, LabelKind::Model, {"Total matrix outflow"}},
    {65, LabelKind::Model, {"Total matrix inflow"}},
    {66, LabelKind::Model, {"Total fracture and matrix outflow"}},
    {67, LabelKind::Model, {"Total fracture and matrix inflow"}},
    {68, LabelKind::Point, {"Principal magnitude stress "}},
    {69, LabelKind::Point, {"Principal maximum stress "}},
    {70, LabelKind::Point, {"Principal intermediate stress "}},
    {71, LabelKind::Point, {"Principal minimum stress "}},
    {72, LabelKind::Point, {"XX-Stress "}},
    {73, LabelKind::Point, {"XY-Stress "}},
    {74, LabelKind::Point, {"XZ-Stress "}},
    {75, LabelKind::Point, {"YY-Stress "}},
    {76, LabelKind::Point, {"YZ-Stress "}},
    {77, LabelKind::Point, {"ZZ-Stress "}},
};

constexpr const char* invalidTypeLabel = "Invalid Type";

// The result points into the constant table and stays valid for the whole run. It is null when no
// row has the code, as for 0 or 14.
const LabelText* findLabel(int32_t type) {
    for (const LabelText& l : labelTexts)
        if (l.type == type) return &l;
    return nullptr;
}

// Replaces %1 and %2 in one pass, so text inside an argument is never
// taken for a placeholder.
QString fill(const char* text, const QString& a1, const QString& a2) {
    const QString t = QString::fromLatin1(text);
    QString out;
    // Inserted arguments are not scanned again. With a1 = "A%2" and a2 = "B", the text "Stage %1 -
    // %2" becomes "Stage A%2 - B", where two successive replacements would give "Stage AB - B".
    for (int i = 0; i < t.size(); ++i) {
        // The size test must come before t[i + 1] is read. A % at the very end is copied as plain
        // text, and so is a % before any character other than 1 or 2.
        if (t[i] == QLatin1Char('%') && i + 1 < t.size() &&
            (t[i + 1] == QLatin1Char('1') || t[i + 1] == QLatin1Char('2'))) {
            out += t[i + 1] == QLatin1Char('1') ? a1 : a2;
            // Steps onto the digit, and the loop's own increment then steps past it; otherwise the
            // digit would be copied after the argument.
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

// Decides where label puts the name part: in place of %2 when this is true, at the end of the text
// when it is false.
bool hasSecondPlaceholder(const char* text) { return QString::fromLatin1(text).contains(QLatin1String("%2")); }

// The 'g' format drops trailing zeros and changes to an exponent for very large or small values:
// 12.50 gives 12.5, and 1234567 gives 1.23457e+06.
QString number6(double v) { return QString::number(v, 'g', 6); }

} // namespace

// A linear search by code. The returned text is a constant of the program, so callers must not
// free it.
const char* History::typeName(int32_t type) {
    for (const TypeName& t : typeNames)
        if (t.type == type) return t.name;
    return nullptr;
}

// The whole name has to match, as nothing is trimmed here. The cast yields a declared HistType
// because each code in typeNames is also an enumerator.
History::HistType History::typeFromName(const QString& name) {
    for (const TypeName& t : typeNames)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return HistType(t.type);
    if (name.compare(QLatin1String(fractureAreaAlias), Qt::CaseInsensitive) == 0) return FractureArea;
    return NoType;
}

// The location shown comes from the position and global arguments, not from the members location
// and usesGlobalCoordinate, so a caller that passes a converted position must pass the matching
// flag. For example, type 13 with clusterIndex "1-2-3", name "p" and a null model gives "Cluster
// 1-2-3 pressure name=(p)".
QString History::label(const ModelData* model, const DVect3& position, bool global) const {
    const LabelText* l = findLabel(type);
    if (!l) return QString::fromLatin1(invalidTypeLabel);

    // The leading space lets this part follow a text directly, and an unnamed history adds
    // nothing, not even the space.
    const QString namePart = name.isEmpty() ? QString() : QStringLiteral(" name=(%1)").arg(name);
    const QString layerText =
        stimulatedAreaLayer == -1 ? QStringLiteral("Main Rock") : QStringLiteral("Layer %1").arg(stimulatedAreaLayer);
    const QString locationText =
        QString::fromLatin1(global ? "Global" : "Local") +
        QStringLiteral(" at (%1,%2,%3)").arg(number6(position.x()), number6(position.y()), number6(position.z()));

    // Texts with a %2 take the name part there instead of at the end.
    auto withName = [&](const QString& first) {
        // An empty second argument is enough when the text has no %2, since fill would not use it;
        // the name part is then appended once.
        return hasSecondPlaceholder(l->text[0]) ? fill(l->text[0], first, namePart)
                                                : fill(l->text[0], first, QString()) + namePart;
    };

    switch (l->kind) {
    case LabelKind::Point:
        return QString::fromLatin1(l->text[0]) + namePart + locationText;
    case LabelKind::Model:
        return QString::fromLatin1(l->text[0]) + namePart;
    case LabelKind::Cluster:
        // Without a model there are no boreholes or stages to look up, so the key itself is shown.
        return withName(model ? model->clusterLabel(clusterIndex, false) : clusterIndex);
    case LabelKind::RawCluster:
        // Shows the key unchanged even when a model is given, unlike the Cluster case.
        return withName(clusterIndex);
    case LabelKind::Stage:
        return withName(stageName);
    case LabelKind::Stimulated:
        // The type indexes an array of three texts, so this test must come first. It is unsigned,
        // which makes the upper bound sufficient.
        if (stimulatedAreaType > 2) return QString();
        // The texts of kinds 21 and 22 have no %2, so fill leaves the layer out and only kind 20
        // shows it.
        return fill(l->text[stimulatedAreaType], namePart, layerText);
    }
    // Reached only if kind holds a value outside LabelKind, since each case above returns.
    return QString();
}

} // namespace morvellattice
