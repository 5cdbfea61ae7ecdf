// Fluid-node data (apertures, proppant concentrations) read from a
// microcrack CSV file and mapped onto the lattice's fluid nodes.

#include "core/FluidCsvColumns.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "exports/ReadBudget.h"
#include "geometry/Util.h"
#include "mechanics/ImportedFJoint.h"
#include "model/UnitFactors.h"

#include "morvel/IKernelOutput.h"

#include <QFile>
#include <QTextStream>

#include <cmath>

namespace morvellattice {

namespace {

// Fields of the microcrack layout read here, counted from 0.
constexpr int fieldProppant = 10;
constexpr int fieldAperture = 11;
constexpr int fieldConnected = 15;
// The largest index read is 16, so even the shortest row that checkFluidCsvColumns lets through,
// 17 columns, holds each of these fields. An index above 16 would need a stricter check there
// first.
constexpr int fieldCluster = 16;

// Turns the wait notice off when it goes out of scope.
struct WaitNotice {
    // The output may be null, in which case neither the constructor nor the destructor does
    // anything. The pointer is only borrowed, so the output has to outlive the notice.
    explicit WaitNotice(morvel::IKernelOutput* output, const QString& text) : output_(output) {
        if (output_) output_->waitNotice(text);
    }
    ~WaitNotice() {
        if (output_) output_->waitNotice(QString());
    }
    morvel::IKernelOutput* output_;
};

// Outer blanks go first, then every quote character wherever it stands: a field read as blank,
// "No", blank becomes No and can be compared directly. Blanks inside the quotes stay.
QString unquoted(const QString& field) {
    QString text = field.trimmed();
    text.remove(QLatin1Char('"'));
    return text;
}

} // namespace

// Rows of 17, 18 or 20 fields pass and leave message untouched; others, 19 included, are refused
// with the line number and the row itself. The caller indexes fields without further tests, so
// this has to run on each row before a field is read.
bool checkFluidCsvColumns(const QString& fileName, const QStringList& fields, int line, QString& message) {
    const int n = fields.size();
    if (n == 17 || n == 18 || n == 20) return true;
    message = QStringLiteral("File '%1' may be corrupted, expecting %2 columns and read %3. Line %4\n%5")
                  .arg(fileName)
                  .arg(20)
                  .arg(n)
                  .arg(line)
                  .arg(fields.join(QLatin1Char(',')));
    return false;
}

// The outcome comes back in message: the reason after a false return, a summary after a true one.
// A failure up to the header check leaves the caller's records as they were; a later one leaves
// those gathered so far, so records count only when the result is true.
bool Kernel::readFluidNodeDataCSV(const QString& fileName, bool connectedOnly, const Cube<double>& extent,
                                  const Vector3<double>& translation, const double& rotation, bool fieldUnits,
                                  std::vector<ImportedFJoint>& records, QString& message) {
    if (fileName.isEmpty()) {
        message = QStringLiteral("Error: Field 'File Name' must be populated");
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        message = QStringLiteral("Error opening file '%1': %2").arg(fileName, file.errorString());
        return false;
    }
    message = QStringLiteral("Please wait, reading  data from file %1...").arg(fileName);
    // Held by scope so that each return below, the refusals included, takes the notice down again.
    const WaitNotice notice(output_, message);

    // One pass: the records grow with the lines read, never by a count of
    // lines taken beforehand (a file of blank lines reserves nothing).
    QTextStream in(&file);
    int line = 1;
    QStringList fields = in.readLine().trimmed().split(QLatin1Char(','));
    if (!checkFluidCsvColumns(fileName, fields, line, message)) return false;

    records.clear();
    // A kept record costs its own bytes and as many again while the vector grows.
    ReadBudget budget(fileName, 2 * sizeof(ImportedFJoint), QStringLiteral("fluid nodes"));
    // The factors apply to the file's numbers only. Translation and extent are used after the
    // conversion, so both have to be in converted units whatever units the file has.
    const double lengthFactor = units::factorFor(fieldUnits, units::metresPerFoot);
    const double proppantFactor = units::factorFor(fieldUnits, units::kgPerSquareMetrePerPoundPerSquareFoot);
    const double apertureFactor = units::factorFor(fieldUnits, units::metresPerInch);
    const bool turn = rotation > 1e-14;
    const double sine = std::sin(rotation), cosine = std::cos(rotation);
    size_t discarded = 0;
    // at least one line after the header: a header alone is a damaged file
    do {
        ++line;
        // Past the end of the file readLine gives a null string, which splits into one empty
        // field; the column check then refuses it. That is how a lone header fails, and a blank
        // line between rows fails the same way.
        fields = in.readLine().trimmed().split(QLatin1Char(','));
        if (!checkFluidCsvColumns(fileName, fields, line, message)) return false;
        // Either mark is enough to drop the row. The test comes before the position is worked out,
        // so the discarded count also takes in unconnected rows that lie outside the extent.
        if (connectedOnly && (unquoted(fields[fieldConnected]) == QLatin1String("No") ||
                              unquoted(fields[fieldCluster]) == notConnectedText_)) {
            ++discarded;
            continue;
        }
        DVect3 p(fields[0].toDouble() * lengthFactor, fields[1].toDouble() * lengthFactor,
                 fields[2].toDouble() * lengthFactor);
        const double proppant = fields[fieldProppant].toDouble() * proppantFactor;
        const double aperture = fields[fieldAperture].toDouble() * apertureFactor;
        // The shift has to come before the turn, which is about the origin of the shifted frame.
        // With translation (10, 0, 0) and a quarter turn, the point (12, 0, 0) becomes (2, 0, 0)
        // and then (0, -2, 0).
        p -= translation;
        // x' = x cos + y sin, y' = y cos - x sin
        if (turn) Util::rotateZ(sine, cosine, p, true);
        // The extent is tested in the shifted and turned frame. A point outside it is skipped
        // without being counted as discarded.
        if (!extent.contains(p)) continue;
        // Asked with the size the vector would have after this record, so the refusal comes before
        // the memory is taken.
        if (!budget.admits(records.size() + 1)) {
            message = budget.refusal();
            return false;
        }
        ImportedFJoint record;
        record.x = p.x();
        record.y = p.y();
        record.z = p.z();
        record.aperture = aperture;
        record.proppantConcentration = proppant;
        records.push_back(record);
    } while (!in.atEnd());

    // The line count includes the header: a header and 100 rows report 101 lines.
    message = QStringLiteral("%1 lines were read from file. %2 springs were mapped using provided extent")
                  .arg(qulonglong(line))
                  .arg(qulonglong(records.size()));
    if (connectedOnly)
        message += QStringLiteral("\nDiscarded %1 not connected fluid nodes.").arg(qulonglong(discarded));
    return true;
}

// An option that is switched off reaches the lattice as -1 (tag) or -1.0 (value), so an active
// option holding that same number cannot be told apart from an inactive one.
QString Kernel::importFluidNodeAperture(const std::vector<ImportedFJoint>& records, bool tagActive, const int& tag,
                                        bool valueActive, const double& value) {
    QString result;
    {
        const WaitNotice notice(
            output_,
            QStringLiteral("Please wait, importing apertures from %L1 Microcracks...").arg(qulonglong(records.size())));
        // The inner block ends the wait notice before the plot update is emitted.
        result = lattice_->importFluidNodeAperture(records, tagActive ? tag : -1, valueActive ? value : -1.0);
    }
    emit updatePlot(0);
    return result;
}

QString Kernel::importFluidNodePropConc(const std::vector<ImportedFJoint>& records, bool tagActive, const int& tag,
                                        bool valueActive, const double& value) {
    QString result;
    {
        const WaitNotice notice(output_,
                                QStringLiteral("Please wait, importing proppant concentration from %1 Microcracks...")
                                    .arg(qulonglong(records.size())));
        // Same switched-off markers and same notice scope as in importFluidNodeAperture; a change
        // to either convention belongs in both methods.
        result = lattice_->importFluidNodePropConc(records, tagActive ? tag : -1, valueActive ? value : -1.0);
    }
    emit updatePlot(0);
    return result;
}

// Without a global model or its lattice the same text is returned and neither the import nor the
// plot update takes place.
QString Kernel::importedFromTarqaBlockModel(bool globalCoordinates) {
    IGlobal* model = const_cast<IGlobal*>(lattice_->getGlobal());
    if (!model) return QStringLiteral("Model must be initialized");
    ILattice* lattice = model->getLattice();
    if (!lattice) return QStringLiteral("Model must be initialized");
    QString text;
    const QString result = lattice->importTarqaBlockModel(text, globalCoordinates);
    emit updatePlot(static_cast<int>(lattice_->stepCount()));
    return result;
}

} // namespace morvellattice
