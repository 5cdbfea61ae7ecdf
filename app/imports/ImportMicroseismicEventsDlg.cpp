/*
 * Shows the extent and the earliest date of an event file, or imports its events into the list
 * reached through LatticeInterface::me_. Both paths open the file with openFile() and parse it
 * with readMicroseismicEvents(); showFileInfo() only fills labels and the date field, while
 * importEvents() changes the list. The import does not depend on an earlier look at the file.
 * acceptEntries() stores the reference time and closes the dialog only when importEvents() returns
 * true.
 */
#include "ImportMicroseismicEventsDlg.h"

#include "ImportTexts.h"
#include "MicroseismicReader.h"
#include "ui_ImportMicroseismicEventsDlg.h"

#include "cycle/LatticeInterface.h"

#include <QFile>
#include <QTimer>

using morvellattice::LatticeInterface;

namespace {
// Besides heading messages, this text is compared with the title a read returns, so its wording
// takes part in choosing the parent of an error box.
const QString fileTitle = QStringLiteral("Processing microseismic events file");
QString fixed(double v) { return QStringLiteral("%1").arg(v, 0, 'f', 3); }
} // namespace

ImportMicroseismicEventsDlg::ImportMicroseismicEventsDlg(QWidget* mainWindow, QString* lastFolder,
                                                         morvellattice::ModelData* model, bool fieldUnits,
                                                         const DVect3& referencePoint, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImportMicroseismicEventsDlg>()), mainWindow_(mainWindow),
      lastFolder_(lastFolder), modelData_(model), fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ImportMicroseismicEventsDlg::chooseFile);
    connect(ui_->okBt, &QPushButton::clicked, this, &ImportMicroseismicEventsDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ImportMicroseismicEventsDlg::cancel);
    connect(ui_->infoBt, &QPushButton::clicked, this, &ImportMicroseismicEventsDlg::showFileInfo);
    ui_->statusPb->setValue(0);
    progressTimer_ = new QTimer(this);
    connect(progressTimer_, &QTimer::timeout, this, &ImportMicroseismicEventsDlg::update);
    ui_->refEastDsb->setValue(referencePoint.x());
    ui_->refNorthDsb->setValue(referencePoint.y());
    ui_->refUpDsb->setValue(referencePoint.z());
    ui_->dateTimeEdit->setDateTime(QDateTime::currentDateTime());
}

// Deleting the timer also takes it off the dialog's child list, so it is not deleted twice.
ImportMicroseismicEventsDlg::~ImportMicroseismicEventsDlg() { delete progressTimer_; }

void ImportMicroseismicEventsDlg::chooseFile() {
    const QString name = openImportFile(this, lastFolder_, QStringLiteral("MS events (*.csv *.dat *.txt);;All (*.*)"));
    if (!name.isEmpty()) ui_->filenameEdt->setText(name);
}

void ImportMicroseismicEventsDlg::cancel() { reject(); }

void ImportMicroseismicEventsDlg::update() { ui_->statusPb->setValue(linesRead_); }

// The caller owns file; on true it is open and has something to read. A failure has already been
// reported here, so callers just return.
bool ImportMicroseismicEventsDlg::openFile(QFile& file) {
    const QString name = ui_->filenameEdt->text();
    if (name.isEmpty()) {
        warn(this, fileTitle, QStringLiteral("Field 'File Name' must be populated"));
        ui_->filenameEdt->setFocus();
        return false;
    }
    file.setFileName(name);
    if (!file.open(QFile::ReadOnly)) {
        warn(nullptr, fileTitle, QStringLiteral("Error opening file '%1'").arg(name));
        return false;
    }
    // Size alone does not settle it, as some special files report 0 and still deliver data;
    // atEnd() confirms that nothing is there.
    if (file.size() == 0 && file.atEnd()) {
        warn(nullptr, fileTitle, QStringLiteral("File is empty"));
        return false;
    }
    return true;
}

void ImportMicroseismicEventsDlg::showFileInfo() {
    QFile file;
    if (!openFile(file)) return;
    // A multiplier of 1 and a zero reference point are passed here instead of the form's values,
    // which the import uses.
    const MicroseismicRead read = readMicroseismicEvents(file, file.fileName(), 1.0, DVect3(0.0));
    if (!read.ok) {
        warn(read.title == fileTitle ? nullptr : this, read.title, read.error);
        return;
    }
    const auto& lo = read.minimum;
    const auto& hi = read.maximum;
    ui_->centroidLbl->setText(
        QStringLiteral("Geometric center = %1, %2, %3")
            .arg(fixed((lo[0] + hi[0]) * 0.5), fixed((lo[1] + hi[1]) * 0.5), fixed((lo[2] + hi[2]) * 0.5)));
    QLabel* from[] = {ui_->xFromLbl, ui_->yFromLbl, ui_->zFromLbl};
    QLabel* to[] = {ui_->xToLbl, ui_->yToLbl, ui_->zToLbl};
    QLabel* length[] = {ui_->xLengthLbl, ui_->yLengthLbl, ui_->zLengthLbl};
    const bool none = read.events.empty(); // only a heading: the extent shows zeros, the date stays
    for (int a = 0; a < 3; ++a) {
        from[a]->setText(fixed(none ? 0.0 : lo[a]));
        to[a]->setText(fixed(none ? 0.0 : hi[a]));
        length[a]->setText(fixed(none ? 0.0 : hi[a] - lo[a]));
    }
    if (none) {
        ui_->centroidLbl->setText(QStringLiteral("Geometric center = %1, %1, %1").arg(fixed(0.0)));
        return;
    }
    // The date field becomes the reference time on import, so the earliest event is offered as its
    // value and can still be edited.
    ui_->dateTimeEdit->setDateTime(read.earliest);
}

void ImportMicroseismicEventsDlg::acceptEntries() {
    if (importEvents()) {
        if (LatticeInterface* facade = LatticeInterface::me_)
            facade->importedMicroseismicEventReferenceTime() = ui_->dateTimeEdit->dateTime();
        accept();
    }
}

bool ImportMicroseismicEventsDlg::importEvents() {
    QFile file;
    if (!openFile(file)) return false;
    LatticeInterface* facade = LatticeInterface::me_;
    // Checked before the read, so a missing list is reported without parsing the file first.
    if (!facade || !facade->importedMicroseismicEvents()) {
        warn(nullptr, fileTitle, QStringLiteral("There is no event list to import into"));
        return false;
    }
    progressTimer_->start(1000);
    const DVect3 reference(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value());
    const MicroseismicRead read =
        readMicroseismicEvents(file, file.fileName(), ui_->locMultiplierDsb->value(), reference);
    linesRead_ = read.linesRead;
    // A bar whose minimum and maximum are both 0 shows a busy display, so a read of 0 lines gets a
    // maximum of 1.
    ui_->statusPb->setMaximum(std::max(read.linesRead, 1));
    ui_->statusPb->setValue(linesRead_);
    progressTimer_->stop();
    if (!read.ok) {
        // Read whole before the list changes: a bad line leaves it as it was.
        warn(read.title == fileTitle ? nullptr : this, read.title, read.error);
        return false;
    }
    QVector<morvellattice::ImportedMicroseismicEvent>& events = *facade->importedMicroseismicEvents();
    // A new data set replaces the list, so the present events do not count towards the limit. If
    // the limit were 400, 300 present events and 150 read ones would be refused when appending,
    // but the 150 alone would pass.
    const size_t kept = ui_->newDataSetRb->isChecked() ? 0 : size_t(events.size());
    if (kept + read.events.size() > size_t(maxMicroseismicEvents)) {
        warn(this, QStringLiteral("Error parsing file"),
             QStringLiteral("Appending the %1 events of file %2 would pass %3 events.")
                 .arg(read.events.size())
                 .arg(file.fileName())
                 .arg(maxMicroseismicEvents));
        return false;
    }
    // Cleared only after the limit check, so a refused import keeps the old events.
    if (ui_->newDataSetRb->isChecked()) events.clear();
    events.reserve(events.size() + int(read.events.size()));
    for (const morvellattice::ImportedMicroseismicEvent& e : read.events)
        events.push_back(e);
    warn(this, QStringLiteral("Task completed"),
         QStringLiteral("Read %1 lines and %2 MS events.\nThere are  now %3 MS events.")
             .arg(read.linesRead)
             .arg(read.events.size())
             .arg(events.size()));
    return true;
}
