/*
 * Keeps folder_ in step with a line edit, which the user can type into or fill from a directory
 * picker, so that the caller can read the result after the dialog closes. An empty result stands
 * for cancellation.
 */
#include "CopyAppDataDialog.h"

#include "GuiInterface.h"

#include "brandol/Application.h"

#include "ui_CopyAppDataDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QSettings>

namespace morvel3d {

CopyAppDataDialog::CopyAppDataDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CopyAppDataDialog>()) {
    ui_->setupUi(this);
    QSettings settings;
    folder_ = settings.value(QStringLiteral("appdata")).toString();
    if (folder_.isEmpty())
        folder_ = QDir::homePath() + QStringLiteral("/My Documents/Morvel/") + GuiInterface::getFolderName();
    setWindowTitle(Application::getDialogTitle() + tr(" Copy Application Data"));
    // A fixed spacer 80 letters wide in the dialog's font keeps room for a long path.
    ui_->strut->changeSize(80 * fontMetrics().horizontalAdvance(QLatin1Char('F')), 0, QSizePolicy::Fixed,
                           QSizePolicy::Minimum);
    ui_->folder->setText(folder_);
    // Connected after the initial setText, when folder_ already holds the same text.
    connect(ui_->folder, &QLineEdit::textChanged, this, &CopyAppDataDialog::update);
    connect(ui_->browse, &QPushButton::pressed, this, &CopyAppDataDialog::browse);
    connect(ui_->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui_->buttons, &QDialogButtonBox::rejected, this, &CopyAppDataDialog::reject);
}

// Defined here, where the Ui class is complete, as unique_ptr needs for deletion.
CopyAppDataDialog::~CopyAppDataDialog() = default;

void CopyAppDataDialog::browse() {
    const QString start = QDir(folder_).exists() ? folder_ : QDir::homePath();
    const QString chosen =
        QFileDialog::getExistingDirectory(this, Application::getDialogTitle(), start, QFileDialog::ShowDirsOnly);
    // A cancelled picker returns an empty string; the current text then stays.
    if (chosen.isEmpty()) return;
    // The picked directory is only the parent of the target. setText triggers update, which stores
    // the full path.
    ui_->folder->setText(chosen + QStringLiteral("/Morvel/") + GuiInterface::getFolderName());
}

void CopyAppDataDialog::update(const QString& text) { folder_ = text; }

// Escape ends up here too, so it also clears the folder.
void CopyAppDataDialog::reject() {
    folder_.clear();
    QDialog::reject();
}

} // namespace morvel3d
