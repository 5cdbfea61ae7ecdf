// Window layouts: layout files (the window state and each module's part),
// the four built-in layouts among the resources, and maximising one dock.

#include "MorvelMainWindow.h"

#include "GuiInterface.h"
#include "MorvelApplication.h"

#include "brandol/ControlPanel2.h"
#include "brandol/GuiModule.h"
#include "brandol/MorvelDockWidget.h"

#include "cassel/Utility.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>

namespace morvel3d {

namespace {

// the dock maximised and the window state before, for the whole run
QPointer<QDockWidget> maximisedDock;
QByteArray stateBeforeMaximising;

const char* const layoutNames[4] = {"horizontal", "vertical", "single", "wide"};

} // namespace

void MorvelMainWindow::saveLayout() {
    const QString code = GuiInterface::getExtension(QStringLiteral("layout"));
    QFileDialog dialog(
        this, Application::getDialogTitle(), QDir::currentPath(),
        tr("%1 Layout Files (*.%2 *.layout);;All Files (*)").arg(MorvelApplication::programName(), code));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString name = utility::addExtension(dialog.selectedFiles().front(), dialog.selectedNameFilter());
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return;
    QDataStream stream(&file);
    saveLayoutData(stream);
    if (stream.status() == QDataStream::Ok) file.commit();
}

void MorvelMainWindow::restoreLayout() {
    const QString code = GuiInterface::getExtension(QStringLiteral("layout"));
    const QString name = QFileDialog::getOpenFileName(this, Application::getDialogTitle(), QDir::currentPath(),
                                                      QStringLiteral("*.%1 *.layout").arg(code), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return;
    QDataStream stream(&file);
    restoreLayoutData(stream);
}

void MorvelMainWindow::saveLayoutData(QDataStream& stream) {
    const QByteArray state = saveState(0);
    stream << state << stateDigest(state);
    for (GuiModule* module : getModuleList())
        module->saveLayout(stream);
}

void MorvelMainWindow::restoreLayoutData(QDataStream& stream) {
    QByteArray state, digest;
    stream >> state >> digest;
    // A layout whose state does not match its digest (damaged, or written
    // before layouts carried one) is not applied: the default layout is.
    if (stream.status() != QDataStream::Ok || digest != stateDigest(state)) {
        restoreState(getDefaultLayout(), 0);
        return;
    }
    restoreState(state, 0);
    for (GuiModule* module : getModuleList())
        module->restoreLayout(stream);
}

void MorvelMainWindow::restoreDefaultLayout(unsigned kind) {
    if (kind > 3) return;
    QFile file(QStringLiteral(":/misc/%1.layout").arg(QLatin1String(layoutNames[kind])));
    if (!file.open(QIODevice::ReadOnly)) return;
    QDataStream stream(&file);
    QByteArray state;
    stream >> state;
    restoreState(state, 0);
    for (GuiModule* module : getModuleList())
        module->arrangeDocks(kind);
    MorvelDockWidget::adjustForTabification();
}

QByteArray MorvelMainWindow::getDefaultLayout() { return readLayoutFile(QStringLiteral(":/misc/horizontal.layout")); }

QByteArray MorvelMainWindow::readLayoutFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    QDataStream stream(&file);
    QByteArray state;
    stream >> state;
    return stream.status() == QDataStream::Ok ? state : QByteArray();
}

void MorvelMainWindow::onDockWindowStateChanged() { MorvelDockWidget::adjustForTabification(); }

void MorvelMainWindow::onDockWindowMaximize(QDockWidget* dock) {
    if (dock && dock == maximisedDock) {
        maximisedDock = nullptr;
        restoreState(stateBeforeMaximising, 0);
        return;
    }
    stateBeforeMaximising = saveState(0);
    if (ControlPanel2::global_) ControlPanel2::global_->onHide();
    for (MorvelDockWidget* other : MorvelDockWidget::getList())
        if (other && !other->isFloating() && other != dock) other->onHide();
    maximisedDock = dock;
}

} // namespace morvel3d
