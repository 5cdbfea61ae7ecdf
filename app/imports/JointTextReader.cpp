/*
 * Turns the two joint text formats into joint sets, handing a set over only when the whole file
 * has been read. Each public function runs its reader through guarded, so that an overlong line
 * becomes an ordinary failure result. The rectangular reader goes through the device twice, first
 * to count lines and then to parse them, while the statistical one trusts the count on its second
 * line and goes through once. In both, the set is held by a local unique_ptr until the end, so an
 * early return frees it.
 */
#include "JointTextReader.h"

#include "ImportLines.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"

#include <QIODevice>

#include <algorithm>

using morvellattice::Distribution;
using morvellattice::JointFracture;
using morvellattice::JointSetRect;
using morvellattice::JointSetStat;

namespace {

// The set stays null and the count 0, which is how callers tell a failure.
JointReadResult failure(const QString& message) {
    JointReadResult r;
    r.error = message;
    return r;
}

QString countMismatch(int informed, int read) {
    return QStringLiteral("The number of joints informed (%1) does not match the number of joints read (%2)")
        .arg(informed)
        .arg(read);
}

// Limits callbacks to every hundredth value unless always is set: with 250 joints it reports 100
// and 200, and the reader adds the final 250 itself.
void report(const JointReadProgress& progress, int value, int maximum, bool always = false) {
    if (progress && (always || value % 100 == 0)) progress(value, maximum);
}

// Wraps a single number where a joint field takes a Distribution, with 0 and an empty string as
// the other arguments.
Distribution plain(double value) { return Distribution(value, 0.0, QString()); }

// Only LineTooLong is caught; any other exception passes to the caller. A set under construction
// is freed as the stack unwinds.
template <typename Read> JointReadResult guarded(const JointImportValues& values, Read read) {
    try {
        return read();
    } catch (const imports::LineTooLong& tooLong) {
        return failure(imports::tooLongMessage(tooLong, values.fileName));
    }
}

JointReadResult readRectangular(QIODevice& device, const JointImportValues& values, const JointReadProgress& progress) {
    // The position is kept for the second pass, so the device must be able to seek; a sequential
    // one will not do.
    const qint64 start = device.pos();
    int physical = 0;
    imports::readFields(device, imports::blankCommaSemicolon(), &physical);
    while (!device.atEnd())
        imports::readFields(device, imports::blankCommaSemicolon(), &physical);
    // A heading and four joint lines give 5 - 1 = 4.
    const int lines = physical - 1; // the heading not counted
    if (lines == 0)
        return failure(
            QStringLiteral("The number of lines read from the file is %1. The file mist read at least 2 lines").arg(0));

    device.seek(start);
    // Counting restarts with the second pass so that error messages name the right line.
    int lineNumber = 0;
    imports::readFields(device, imports::blankCommaSemicolon(), &lineNumber);

    auto set = std::make_unique<JointSetRect>();
    set->label = QStringLiteral("Imported %1 rectangular joints").arg(lines);
    set->description = set->label.toStdString();
    set->filename = values.fileName;
    // The corners are stored as read and the shift is kept only here, so whoever uses the set has
    // to apply it.
    set->translation = values.referencePoint;
    set->usesGlobalCoordinate = false;
    set->tensileStrength = values.tensileStrength;
    set->cohesion = values.cohesion;
    set->friction = values.friction;
    set->impermeable = values.impermeable;
    set->excludeFromSubLattice = values.excludeFromSubLatticeCreation;

    int n = 0;
    while (!device.atEnd()) {
        const QStringList f = imports::readFields(device, imports::blankCommaSemicolon(), &lineNumber);
        // A line without fields is skipped and does not raise n, which matters for the comparison
        // after the loop.
        if (f.isEmpty()) continue;
        if (f.size() != 13)
            return failure(
                QStringLiteral(
                    "File may be corrupted: Read %1 columns from file. Expecting 13 columns\nFile %2, line %3")
                    .arg(f.size())
                    .arg(values.fileName)
                    .arg(lineNumber));
        JointFracture fracture;
        fracture.id = ++n;
        // Corner c takes fields 3c to 3c + 2, so corner 2 uses 6, 7 and 8; field 12, after the
        // four corners, is the aperture.
        for (int c = 0; c < 4; ++c)
            fracture.vertexes.push_back(
                DVect3(imports::toDouble(f[3 * c]), imports::toDouble(f[3 * c + 1]), imports::toDouble(f[3 * c + 2])));
        fracture.aperture = imports::toDouble(f[12]);
        set->fractures.push_back(fracture);
        report(progress, n, lines);
    }
    // The parsed joints must equal the lines counted in the first pass: 4 lines and 3 joints
    // refuse the file.
    if (n != lines) return failure(countMismatch(lines, n));
    if (progress) progress(lines, lines);
    JointReadResult r;
    r.set = std::move(set);
    r.count = lines;
    return r;
}

JointReadResult readStatistical(QIODevice& device, const JointImportValues& values, const JointReadProgress& progress) {
    int lineNumber = 0;
    imports::readFields(device, imports::blankCommaSemicolon(), &lineNumber);
    const QStringList second = imports::readFields(device, imports::blankCommaSemicolon(), &lineNumber);
    if (second.isEmpty()) return failure(QStringLiteral("File may be corrupted, expecting second line"));
    // Text that is no number counts as 0 and so ends in the zero-count failure below.
    const int count = imports::toInt(second.first());
    if (count == 0) return failure(QStringLiteral("The number of joints read from the file is zero"));
    if (count < 0) return failure(countMismatch(count, 0));

    auto set = std::make_unique<JointSetStat>();
    set->filename = values.fileName;
    set->translation = values.referencePoint;
    set->dipRotation = values.dipRotation;
    set->dipDirectionRotation = values.dipDirectionRotation;
    set->usesGlobalCoordinate = false;
    set->impermeable = values.impermeable;
    set->excludeFromSubLattice = values.excludeFromSubLatticeCreation;
    // The count comes from the file, so the advance reservation is capped at 65536 entries; a huge
    // wrong number cannot claim memory before its lines are read. Larger sets simply grow.
    set->singleJoints.reserve(static_cast<size_t>(std::min(count, 1 << 16)));

    for (int k = 1; k <= count; ++k) {
        const QStringList f = imports::readFields(device, imports::blankCommaSemicolon(), &lineNumber);
        // An empty line inside the announced count fails here too, with 0 columns.
        if (f.size() < 8)
            return failure(QStringLiteral("Line %1 has only %2 columns. Expecting at least 8 columns per line. File "
                                          "may be corrupted")
                               .arg(lineNumber)
                               .arg(f.size()));
        if (imports::toInt(f[1]) == 0)
            return failure(QStringLiteral("ID of Joint %1 is invalid (zero). File may be corrupted").arg(lineNumber));
        // Fields past the eighth are optional and read as 0: a line of 8 leaves stiffnesses,
        // dilation angle and zero dilation slip at 0.
        auto number = [&f](int field) { return field < f.size() ? imports::toDouble(f[field]) : 0.0; };
        JointSetStat joint;
        joint.description = values.description.toStdString();
        joint.label = f[0];
        // The shift is added to the joint's centre here, and the set also records it as its
        // translation. A centre x of 100 with a reference x of 50 is stored as 150.
        joint.referencePoint = DVect3(number(2), number(3), number(4)) + values.referencePoint;
        joint.aperture = values.aperture;
        joint.number = 1;
        // Strengths come from the caller's values for every joint, whereas the stiffnesses below
        // come from the line.
        joint.tensileStrength = values.tensileStrength;
        joint.cohesion = values.cohesion;
        joint.friction = values.friction;
        joint.normalStiffness = number(9);
        joint.shearStiffness = number(10);
        joint.dilationAngle = number(11);
        joint.zeroDilationSlip = number(12);
        // A dip of 30 with a rotation of 5 is stored as 35.
        joint.dipAngle = plain(number(5) + values.dipRotation);
        joint.dipDirection = plain(number(6) + values.dipDirectionRotation);
        joint.radius = plain(number(7));
        joint.spacing = plain(0.0);
        joint.areaRatio = plain(0.0);
        joint.usesGlobalCoordinate = false;
        joint.impermeable = values.impermeable;
        joint.excludeFromSubLattice = values.excludeFromSubLatticeCreation;
        // The set is named after its first joint.
        if (k == 1) set->label = f[0];
        set->singleJoints.push_back(joint);
        report(progress, k, count, k == 1);
    }
    if (progress) progress(count, count);
    JointReadResult r;
    r.set = std::move(set);
    r.count = count;
    return r;
}

} // namespace

JointReadResult readRectangularJointFile(QIODevice& device, const JointImportValues& values,
                                         const JointReadProgress& progress) {
    return guarded(values, [&] { return readRectangular(device, values, progress); });
}

JointReadResult readStatisticalJointFile(QIODevice& device, const JointImportValues& values,
                                         const JointReadProgress& progress) {
    return guarded(values, [&] { return readStatistical(device, values, progress); });
}
