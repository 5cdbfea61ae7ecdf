#pragma once
// What every export dialog shares: the output-file browse with the shared
// last folder ("HfGui"/"path"), the "Results/Status" box fed by the
// kernel's updateStatus and resetProgressBar, the start, cancel and done
// buttons with their idle and running states, the cancel flag the kernel's
// exporter polls, and the export run with its entry checks and its catch of
// the exporter's exceptions.
//
// The exporter runs inside the start slot and processes interface events at
// its progress steps; a start pressed there (after a cancel put the buttons
// back to idle) is ignored until the running exporter has returned.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace morvellattice {
class ModelData;
}

class ExportDialogFrame : public QDialog {
    Q_OBJECT

public:
    QWidget* mainWindow() const { return mainWindow_; }
    QString* lastFolder() const { return lastFolder_; }
    morvellattice::ModelData* model() const { return model_; }
    bool isExporting() const { return exporting_; }

    // Receivers of the kernel's signals (connected by the constructor).
    // A non-empty msg becomes the next line of the results; perc is the
    // progress bar's value either way.
    void showStatus(const QString& msg, int perc);
    // The progress bar runs from 0 to n.
    void resetProgress(int n);

protected:
    // The frame's widgets of one form.
    struct Widgets {
        QLineEdit* file;
        QPlainTextEdit* results;
        QProgressBar* progress;
        QPushButton* start;
        QPushButton* cancelExport;
        QPushButton* done;
    };

    ExportDialogFrame(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model, QWidget* parent);

    // After the form's set-up: idle buttons, the progress bar at 0 of 0,
    // the kernel's signals connected.
    void setUpFrame(const Widgets& widgets);

    // The save-file prompt into the file edit: the last folder refreshed
    // from the settings first, the chosen file's folder stored after.
    void browseOutput(const QString& caption, const QString& filter);
    // The open-file prompt of an export grid: starts in the last folder as
    // it is, changes neither it nor the settings; empty when cancelled.
    QString browseExportGrid();

    // The export of the start button: results cleared, cancel flag cleared,
    // running state, then the file-name check and checks (false when one
    // refused), then run; an exception it throws is shown under errorTitle.
    // With fullBar the progress bar shows 100 when the attempt ends. The
    // buttons are idle again afterwards.
    void exportWith(const std::function<bool()>& checks, const std::function<void()>& run, const QString& errorTitle,
                    bool fullBar = false);
    // The cancel button: idle at once, then the flag set for the exporter.
    void cancelExport();

    // An entry refused: a warning (title, message, OK; parent as given),
    // then the focus to field. Always false.
    static bool refuse(QWidget* field, const QString& message, const QString& title = QStringLiteral("Invalid entry"),
                       QWidget* parent = nullptr);
    // The export grid entry of the grid exports: with onGrid, a name that
    // names an existing file of non-zero size; without, anything.
    static bool checkExportGrid(bool onGrid, QLineEdit* grid);
    // The program's model-input form, null while there is none.
    static const QWidget* inputForm();
    // The aperture-cap box's title for the model's units.
    static QString apertureCapTitle(bool fieldUnits);
    // The fracture exports' widgets as the model-input form allows them,
    // when there is a form: the cap box enabled with aperture change and
    // titled by the units, the sub-lattice box enabled with the form's
    // sub-lattice, the threshold with both. Without a form they stay.
    static void followInputForm(QGroupBox* apertureCap, QCheckBox* subLattice, QWidget* thresholdLabel,
                                QWidget* threshold);

    bool cancel_ = false;

private:
    void setRunning(bool running);

    QWidget* mainWindow_;
    QString* lastFolder_;
    morvellattice::ModelData* model_;
    Widgets widgets_{};
    bool exporting_ = false;
};
