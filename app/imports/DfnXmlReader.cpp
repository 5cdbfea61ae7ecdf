#include "DfnXmlReader.h"

#include "ImportLines.h"
#include "ImportTexts.h"
#include "JointStatsInfo.h"
#include "ui_DfnIssueDlg.h"

#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <QFile>
#include <QFileInfo>

using morvellattice::JointSetDFN;
using morvellattice::JointTriangle;

DfnIssueDlg::DfnIssueDlg(const QStringList& lines, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::DfnIssueDlg>()) {
    ui_->setupUi(this);
    for (const QString& line : lines)
        ui_->textEdit->append(line);
}

DfnIssueDlg::~DfnIssueDlg() = default;

DfnXmlReader::DfnXmlReader(morvellattice::ModelData* model) : model_(model) {}

DfnXmlReader::~DfnXmlReader() = default;

bool DfnXmlReader::read(const QString& fileName, QWidget* parent) {
    const QString title = QStringLiteral("Error reading DFN data");
    fileName_ = fileName;
    QFile file(fileName);
    if (!file.open(QFile::ReadOnly | QFile::Text)) {
        errorText_ = QStringLiteral("Cannot read file %1:\n%2.").arg(fileName, file.errorString());
        warn(nullptr, title, errorText_);
        return false;
    }
    if (!parse(&file)) {
        errorText_ = QStringLiteral("Parse error in file %1 at line %2, column %3:\n%4")
                         .arg(fileName)
                         .arg(lineNumber())
                         .arg(columnNumber())
                         .arg(errorString());
        warn(nullptr, title, errorText_);
        return false;
    }
    // Parsed whole: the sets go to the model now, with consecutive item ids.
    for (std::unique_ptr<JointSetDFN>& set : sets_) {
        set->itemId = ++model_->lastJointSetId;
        model_->jointSets.push_back(set.release());
    }
    sets_.clear();
    report_ << QString() << QStringLiteral("Read %1 DFN joints from file %2").arg(jointCount_).arg(fileName);
    DfnIssueDlg dialog(report_, parent);
    dialog.exec();
    return true;
}

bool DfnXmlReader::parse(QIODevice* device) {
    setDevice(device);
    while (!atEnd() && !isStartElement())
        readNext();
    if (isStartElement()) {
        if (name() == QLatin1String("morvel-dfn"))
            readVersioned();
        else if (name() == QLatin1String("joints_truncated"))
            readTruncated();
        else
            raiseError(QStringLiteral("The namespace '%1' found in file %2 is not supported.")
                           .arg(name().toString(), fileName_));
    }
    // A document without any element is an error of the stream itself.
    if (!hasError()) {
        while (!atEnd())
            readNext();
    }
    if (hasError()) sets_.clear();
    return !hasError();
}

std::unique_ptr<JointSetDFN> DfnXmlReader::newSet() const {
    auto set = std::make_unique<JointSetDFN>();
    set->aperture = morvellattice::Distribution(0.0001, 0.0, "gauss");
    set->label = QStringLiteral("XML");
    set->filename = fileName_;
    return set;
}

void DfnXmlReader::readVersioned() {
    if (!readNextStartElement() || readElementText() != QLatin1String("1.0.0")) {
        if (!hasError()) raiseError(QStringLiteral("The file %1 is not version 1.0.0 file.").arg(fileName_));
        return;
    }
    while (readNextStartElement()) {
        if (name() != QLatin1String("joints")) {
            skipCurrentElement();
            continue;
        }
        while (readNextStartElement()) {
            ++jointCount_;
            std::unique_ptr<JointSetDFN> set = newSet();
            readJointChildren(*set, true);
            sets_.push_back(std::move(set));
        }
    }
}

void DfnXmlReader::readTruncated() {
    int number = 0;
    while (readNextStartElement()) {
        if (name() != QLatin1String("joint_triangles")) {
            skipCurrentElement();
            continue;
        }
        std::unique_ptr<JointSetDFN> set = newSet();
        askProperties(++number);
        set->description = askedDescription_.toStdString();
        set->tensileStrength = askedTensileStrength_;
        set->cohesion = askedCohesion_;
        set->friction = askedFriction_;
        set->dilationAngle = askedDilationAngle_;
        set->zeroDilationSlip = askedZeroDilationSlip_;
        readJointChildren(*set, false);
        sets_.push_back(std::move(set));
        ++jointCount_;
    }
}

void DfnXmlReader::askProperties(int number) {
    if (applyToNext_) return;
    JointStatsInfo dialog(model_, nullptr);
    dialog.setJointData(number, askedDescription_, askedTensileStrength_, askedFriction_, askedCohesion_,
                        askedDilationAngle_, askedZeroDilationSlip_);
    dialog.exec();
    applyToNext_ = dialog.applyToNextJoints;
    askedDescription_ = dialog.description;
    askedTensileStrength_ = dialog.tensileStrength;
    askedFriction_ = dialog.friction;
    askedCohesion_ = dialog.cohesion;
    askedDilationAngle_ = dialog.dilationAngle;
    askedZeroDilationSlip_ = dialog.zeroDilationSlip;
}

void DfnXmlReader::readJointChildren(JointSetDFN& set, bool versioned) {
    DVect3 reference;
    while (readNextStartElement()) {
        const QString n = name().toString();
        if (n == QLatin1String("triangle")) {
            readTriangle(set);
        } else if (n == QLatin1String("aperture")) {
            set.aperture = morvellattice::Distribution(imports::toDouble(readElementText()), 0.0, QString());
        } else if (n == QLatin1String("x")) {
            reference.x() = imports::toDouble(readElementText());
        } else if (n == QLatin1String("y")) {
            reference.y() = imports::toDouble(readElementText());
        } else if (n == QLatin1String("z")) {
            reference.z() = imports::toDouble(readElementText());
        } else if (n == QLatin1String("set_id") || n == QLatin1String("joint_id") || n == QLatin1String("id")) {
            readElementText();
        } else if (!versioned) {
            skipCurrentElement();
        } else if (n == QLatin1String("description")) {
            set.description = readElementText().toStdString();
        } else if (n == QLatin1String("impermeable")) {
            set.impermeable = readElementText() == QLatin1String("yes");
        } else {
            double* value = nullptr;
            if (n == QLatin1String("tensile_strength")) value = &set.tensileStrength;
            if (n == QLatin1String("cohesion")) value = &set.cohesion;
            if (n == QLatin1String("normal_stiffness")) value = &set.normalStiffness;
            if (n == QLatin1String("shear_stiffness")) value = &set.shearStiffness;
            if (n == QLatin1String("friction")) value = &set.friction;
            if (n == QLatin1String("dilation_angle")) value = &set.dilationAngle;
            if (n == QLatin1String("zero_dilation_slip")) value = &set.zeroDilationSlip;
            if (value)
                *value = imports::toDouble(readElementText());
            else
                skipCurrentElement();
        }
    }
    set.referencePoint = reference;
}

void DfnXmlReader::readTriangle(JointSetDFN& set) {
    JointTriangle triangle;
    while (readNextStartElement()) {
        const QString n = name().toString();
        const double value = imports::toDouble(readElementText());
        if (n == QLatin1String("x2")) triangle.point1.x() = value;
        if (n == QLatin1String("y2")) triangle.point1.y() = value;
        if (n == QLatin1String("z2")) triangle.point1.z() = value;
        if (n == QLatin1String("x3")) triangle.point2.x() = value;
        if (n == QLatin1String("y3")) triangle.point2.y() = value;
        if (n == QLatin1String("z3")) triangle.point2.z() = value;
    }
    if (!hasError()) set.triangles.push_back(triangle);
}
