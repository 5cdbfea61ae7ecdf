// The fracture network of one realisation: one entry of the DFN list drawn
// with a uniform number, its FracMan file read, moved, turned and added to
// the model as a FracMan joint set in place of the set of the same file.

#include "study/ParametricStudySetup.h"

#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include "trabe/DFNFileFracman.h"

#include "gorsk/Exception.h"

#include <QFile>

#include <cmath>
#include <memory>

namespace morvellattice {

namespace {

// Entry rotations are in degrees and std::sin and std::cos take radians: 90 becomes about 1.5708.
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double coordinateLimit = 1e14;

// Column of the last property name that matches, -1 when none does.
int lastColumn(const QStringList& names, bool (*matches)(const QString&)) {
    int column = -1;
    for (int i = 0; i < names.size(); ++i)
        if (matches(names[i])) column = i;
    return column;
}

// Either word may stand anywhere in the name and in any case, so "Mean Aperture" and "THICKNESS"
// both match.
bool isAperture(const QString& n) {
    return n.contains(QLatin1String("aperture"), Qt::CaseInsensitive) ||
           n.contains(QLatin1String("thickness"), Qt::CaseInsensitive);
}
bool isNormalStiffness(const QString& n) { return n.contains(QLatin1String("compressibility"), Qt::CaseInsensitive); }
bool isShearStiffness(const QString& n) { return n.contains(QLatin1String("shear stiffiness"), Qt::CaseInsensitive); }

// A property the file lacks (column -1), a row too short for the column and a value that is no
// number all give 0.
double columnValue(const QVector<QVariant>& values, int column) {
    return column < 0 || column >= values.size() ? 0.0 : values[column].toDouble();
}

} // namespace

// The model is first touched after the file has been read without error, so a file that cannot be
// opened or parsed leaves its joint sets as they were. The throw still ends applyChanges after the
// earlier draws have gone into the model.
QStringList ParametricStudySetup::applyChangedDFN(const double& u, ModelData* model) {
    const int n = dfn.size();
    if (n == 0) return {};
    // With three entries, a draw of 0.7 gives floor(2.1) = 2, the last one. The two checks below
    // hold the index to the list for draws outside [0, 1): 1.0 would give 3 and is brought back to
    // 2.
    int index = int(std::floor(double(n) * u));
    if (!(index >= 0)) index = 0;
    if (index > n - 1) index = n - 1;
    const ParamDfn& entry = dfn[index];

    QFile file(entry.filename);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Error opening file '%1'.").arg(entry.filename));
    QString error;
    // The reader is given a pointer to file, which is declared earlier and so outlives it.
    std::unique_ptr<dfn::DFNFile> reader = std::make_unique<dfn::DFNFileFracman>(&file);
    // The reader can fail by returning a text or by throwing. Both end up in error, so the caller
    // gets one kind of message with the file name in it.
    try {
        error = reader->readFile(DVect3(0.0, 0.0, 0.0), coordinateLimit);
    } catch (const Exception& e) {
        error = e.message();
    }
    if (!error.isEmpty())
        throw Exception(QStringLiteral("Error parsing FRACMAN file %1: %2").arg(entry.filename, error));

    // The file read, the set drawn before from the same file gives way.
    for (auto it = model->jointSets.begin(); it != model->jointSets.end(); ++it) {
        // The cast gives null for joint sets of other kinds, which are passed over. Sets read from
        // other files stay in the model.
        auto* set = dynamic_cast<JointSetFracman*>(*it);
        if (set && set->filename == entry.filename) {
            delete set;
            model->jointSets.erase(it);
            // The erase has invalidated the iterator, so the loop must end here; one set at most
            // is removed.
            break;
        }
    }

    // Held by a unique_ptr until the model takes it over at the end, so an exception while the
    // fractures are built does not leak the set.
    auto set = std::make_unique<JointSetFracman>();
    set->description = entry.description.toStdString();
    set->label = QStringLiteral("FRACMAN");
    set->usesGlobalCoordinate = true;
    // The set's own properties come from the entry in every case; the columns of the file only
    // supply values for single fractures further down.
    set->aperture = Distribution(entry.aperture, 0.0, QString());
    set->tensileStrength = entry.tensileStrength;
    set->cohesion = entry.cohesion;
    set->friction = entry.friction;
    set->normalStiffness = entry.normalStiffness;
    set->shearStiffness = entry.shearStiffness;
    set->dilationAngle = entry.dilationAngle;
    set->zeroDilationSlip = entry.zeroDilationSlip;
    set->impermeable = entry.impermeable;
    set->excludeFromSubLattice = entry.excludeFromSubLatticeCreation;
    set->filename = entry.filename;
    set->translation = DVect3(entry.translation[0], entry.translation[1], entry.translation[2]);
    set->jointPropertyNames = reader->propertyNames();

    const QStringList& names = reader->propertyNames();
    // When several columns match, the last one counts: with "Aperture" in column 0 and "Thickness"
    // in column 1, column 1 is read.
    const int apertureColumn = lastColumn(names, isAperture);
    const int normalColumn = lastColumn(names, isNormalStiffness);
    const int shearColumn = lastColumn(names, isShearStiffness);
    // Turned clockwise seen from above by the rotation, either sign.
    const double theta = entry.rotation * radiansPerDegree;
    // Without a rotation the vertices skip the products and keep their shifted coordinates
    // exactly.
    const bool turn = std::fabs(theta) > 1e-14;
    const double s = std::sin(theta), c = std::cos(theta);
    for (int i = 0; i < reader->fractureCount(); ++i) {
        JointFracture f;
        f.id = i + 1;
        for (DVect3 v : reader->vertices(i)) {
            // The shift comes before the turn, so the turn is about the translation point. With
            // translation (10, 0, 0) and a rotation of 90 degrees, (12, 0, 5) becomes (2, 0, 5)
            // and then (0, -2, 5). Swapping the two steps would move the network elsewhere.
            v -= set->translation;
            if (turn) v = DVect3(c * v.x() + s * v.y(), c * v.y() - s * v.x(), v.z());
            f.vertexes.append(v);
        }
        const QVector<QVariant>& values = reader->properties(i);
        // Each override flag works for its own property: set, all fractures get the entry's value;
        // clear, each gets the one in its row, or 0 when there is none.
        f.aperture = entry.overrideApert ? entry.aperture : columnValue(values, apertureColumn);
        f.normalStiffness = entry.overrideKn ? entry.normalStiffness : columnValue(values, normalColumn);
        f.shearStiffness = entry.overrideKs ? entry.shearStiffness : columnValue(values, shearColumn);
        set->fractures.append(f);
    }
    // The counter is raised first and then used, so it always holds the id given last and the new
    // set gets the next one.
    set->itemId = ++model->lastJointSetId;
    model->jointSets.push_back(set.release());
    return {QStringLiteral("DFN Fracman (%1): '%2'").arg(entry.label, entry.filename)};
}

} // namespace morvellattice
