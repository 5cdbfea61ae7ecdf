/*
 * Forwards headers, text and synchronisation to one PrintOutput that fills the page, and exports
 * its listing to a file the user picks. The constructor enters the page in pageList_ and the
 * destructor takes it out again, so the list holds live pages. The save action and saveAs both end
 * in exportContents, which shares its last path with the other pages through a static.
 */
#include "PrintPage.h"

#include "PrintOutput.h"
#include "TerminalModule.h"

#include "cassel/Utility.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QVBoxLayout>

namespace morvel3d {

QList<PrintPage*> PrintPage::pageList_;
QString PrintPage::lastExportPath_;

namespace {

QIcon twoModeIcon(const char* normal, const char* active) {
    QIcon icon;
    icon.addFile(QLatin1String(normal), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QLatin1String(active), QSize(), QIcon::Active, QIcon::Off);
    return icon;
}

} // namespace

PrintPage::PrintPage(const QString& name) : Page(false), pageName_(name) {
    pageList_.append(this);
    // The virtual call reaches PrintPage's own override even here, and it needs pageName_, which
    // the initializer list has already set.
    setPageTitle(getPageTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    outputView_ = new PrintOutput(this, TerminalModule::getListFont(), TerminalModule::getListColor(),
                                  TerminalModule::getListBackground());
    layout->addWidget(outputView_);
    outputView_->show();
    saveAction_ = new QAction(twoModeIcon(":/Icons/save_normal.png", ":/Icons/save_active.png"), QString(), this);
    saveAction_->setToolTip(tr("Save Listing"));
    connect(saveAction_, &QAction::triggered, this, &PrintPage::exportContents);
    auto* remove =
        new QAction(twoModeIcon(":/Icons/deletepage_normal.png", ":/Icons/deletepage_active.png"), QString(), this);
    remove->setToolTip(tr("Delete Page"));
    connect(remove, &QAction::triggered, this, &QObject::deleteLater);
}

PrintPage::~PrintPage() { pageList_.removeAll(this); }

void PrintPage::addToolBarActions(QWidget* toolBar) { toolBar->addAction(saveAction_); }

void PrintPage::setActive(bool active) {
    Page::setActive(active);
    if (active && outputView_) outputView_->setFocus(Qt::OtherFocusReason);
}

void PrintPage::setHeader(const QString& text) {
    if (outputView_) outputView_->setHeader(text);
}

void PrintPage::output(const QString& text) {
    if (outputView_) outputView_->output(text);
}

void PrintPage::synchronize() {
    if (outputView_) outputView_->synchronize();
}

void PrintPage::exportContents() {
    if (!outputView_) return;
    // The first export starts in the current directory, later ones at the file last chosen on any
    // listing page.
    if (lastExportPath_.isEmpty()) lastExportPath_ = QDir::currentPath();
    QString filter;
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Select file to export list to"), lastExportPath_,
                                     tr("Export File (*.txt);;Any File(*)"), &filter, QFileDialog::DontUseNativeDialog);
    // Cancelling gives an empty name; the remembered path stays as it was before the dialog.
    if (name.isEmpty()) return;
    // The dialog has written the chosen filter into filter, which addExtension gets with the name.
    // The completed name, not the typed one, is remembered and written.
    const QString completed = utility::addExtension(name, filter);
    lastExportPath_ = completed;
    outputView_->exportContents(completed);
}

} // namespace morvel3d
