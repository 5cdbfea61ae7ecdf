/*
 * Keeps the GUI modules in priority order and turns files chosen by the user into calls on the
 * receivers registered for their type. registerOpen fills openTypes_; createFileOpenItemDialog
 * makes one filter of each entry in the same order, and openItems uses the index of the selected
 * filter to get back to the entry. The module list holds plain pointers, and a module's destroyed
 * signal takes its pointer out.
 */
#include "brandol/MainWindow.h"

#include "brandol/Application.h"
#include "brandol/GuiModule.h"
#include "brandol/MorvelDockWidget.h"

#include <QFileDialog>
#include <QMetaObject>

namespace morvel3d {

MainWindow* MainWindow::global_ = nullptr;

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) { global_ = this; }

// Modules parented to the window go after this body, with the QWidget
// base, when the module list is gone: they must not reach it then.
MainWindow::~MainWindow() {
    if (global_ == this) global_ = nullptr;
    for (GuiModule* module : modules_)
        disconnect(module, &QObject::destroyed, this, nullptr);
    modules_.clear();
}

void MainWindow::registerModule(GuiModule* module) {
    if (!module || modules_.contains(module)) return;
    int at = modules_.size();
    // Steps back past larger priorities only, so equal ones keep their order of registration: with
    // 1, 3, 5 in the list, a new 3 goes to index 2.
    while (at > 0 && modules_[at - 1]->getPriority() > module->getPriority())
        --at;
    modules_.insert(at, module);
    // The handler only compares the address, since the module is already reduced to its QObject
    // part when destroyed is emitted.
    connect(module, &QObject::destroyed, this, [this, module] { modules_.removeAll(module); });
}

void MainWindow::unregisterModule(GuiModule* module) { modules_.removeAll(module); }

void MainWindow::sendFileOpenedSignal(const QString& path, const QString& module, const QVariant& data) {
    emit fileOpened(path, module, data);
}

void MainWindow::sendFileClosedSignal(const QString& path, const QString& module, const QVariant& data) {
    emit fileClosed(path, module, data);
}

void MainWindow::sendFileModifiedSignal(const QString& path, const QString& module, const QVariant& data) {
    emit fileModified(path, module, data);
}

void MainWindow::sendFileRenamedSignal(const QString& oldPath, const QString& newPath, const QString& module) {
    emit fileRenamed(oldPath, newPath, module);
}

// Qt shows the modified mark in place of [*] while the window is flagged modified, and nothing
// otherwise.
QString MainWindow::generateWindowTitle() { return QStringLiteral("[*]"); }

void MainWindow::applyWindowTitle() { setWindowTitle(generateWindowTitle()); }

void MainWindow::registerOpen(const QString& type, const QString& filter, QObject* receiver, const char* slot) {
    openTypes_ << OpenType{type, filter, receiver, QByteArray(slot)};
}

void MainWindow::addDockWidget(MorvelDockWidget* dock, QDockWidget* tabWith) {
    if (tabWith)
        tabifyDockWidget(tabWith, dock);
    else
        QMainWindow::addDockWidget(Qt::LeftDockWidgetArea, dock);
}

QFileDialog* MainWindow::createFileOpenItemDialog() {
    auto* dialog = new QFileDialog(this, Application::getDialogTitle());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    QStringList filters;
    for (const OpenType& t : openTypes_)
        filters << QStringLiteral("%1 (%2)").arg(t.type, t.filter);
    // Must stay last: its index equals openTypes_.size(), which openItems takes as no type chosen.
    filters << tr("Any File (*)");
    dialog->setNameFilters(filters);
    return dialog;
}

void MainWindow::openItems() {
    QFileDialog* dialog = createFileOpenItemDialog();
    const bool chosen = dialog->exec() == QDialog::Accepted;
    const QStringList files = dialog->selectedFiles();
    const int filter = dialog->nameFilters().indexOf(dialog->selectedNameFilter());
    delete dialog;
    if (!chosen) return;
    for (const QString& file : files) {
        // the chosen filter's type, else the first type whose pattern fits
        const OpenType* type = filter >= 0 && filter < openTypes_.size() ? &openTypes_[filter] : nullptr;
        // Runs when no registered type was chosen. The filter text is split at blanks, so "*.plt
        // *.dat" counts as two patterns, and the first registered match wins.
        for (int i = 0; !type && i < openTypes_.size(); ++i)
            if (QDir::match(openTypes_[i].filter.split(QLatin1Char(' ')), QFileInfo(file).fileName()))
                type = &openTypes_[i];
        // The QPointer receiver is null once its object was destroyed; the file is then skipped.
        if (!type || !type->receiver) continue;
        // invokeMethod wants the bare method name, so "load(QString)" is cut to "load"; a text
        // without a bracket is taken whole.
        const QByteArray slot =
            type->slot.left(type->slot.indexOf('(') < 0 ? type->slot.size() : type->slot.indexOf('('));
        QMetaObject::invokeMethod(type->receiver, slot.constData(), Q_ARG(QString, file));
    }
}

} // namespace morvel3d
