#pragma once
// Reads the fracture sets of a DFN XML file into the model description, one
// DFN joint set per joint element. Two vocabularies: "morvel-dfn" (a version
// element "1.0.0", then "joints" groups carrying every property) and
// "joints_truncated" (geometry and aperture only; the other properties are
// asked through JointStatsInfo). The whole file is parsed first: the sets
// reach the model only when the file parsed without error, so a bad file
// leaves the model as it was. One reader reads one file.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace morvellattice {
class JointSetDFN;
class ModelData;
} // namespace morvellattice
namespace Ui {
class DfnIssueDlg;
}

// The report of a successful read, one paragraph per line.
class DfnIssueDlg : public QDialog {
    Q_OBJECT

public:
    DfnIssueDlg(const QStringList& lines, QWidget* parent = nullptr);
    ~DfnIssueDlg() override;

private:
    std::unique_ptr<Ui::DfnIssueDlg> ui_;
};

class DfnXmlReader : public QXmlStreamReader {
public:
    explicit DfnXmlReader(morvellattice::ModelData* model);
    ~DfnXmlReader();

    // Reads fileName into the model; the report goes to a DfnIssueDlg over
    // parent, a failure to a warning box. True after a successful read.
    bool read(const QString& fileName, QWidget* parent);

    const QStringList& report() const { return report_; }
    const QString& errorText() const { return errorText_; }
    int jointCount() const { return jointCount_; }

private:
    bool parse(QIODevice* device);
    void readVersioned();
    void readTruncated();
    std::unique_ptr<morvellattice::JointSetDFN> newSet() const;
    void readJointChildren(morvellattice::JointSetDFN& set, bool versioned);
    void readTriangle(morvellattice::JointSetDFN& set);
    void askProperties(int number);

    morvellattice::ModelData* model_;
    QStringList report_;
    int jointCount_ = 0;
    QString errorText_;
    QString fileName_;
    std::vector<std::unique_ptr<morvellattice::JointSetDFN>> sets_;

    // The last answers for truncated joints.
    QString askedDescription_;
    double askedTensileStrength_ = 0.0;
    double askedFriction_ = 0.0;
    double askedCohesion_ = 0.0;
    double askedDilationAngle_ = 0.0;
    double askedZeroDilationSlip_ = 0.0;
    bool applyToNext_ = false;
};
