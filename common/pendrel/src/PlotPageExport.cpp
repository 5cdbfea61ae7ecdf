// The outputs of a plot page that are not pictures: its plot commands in a
// data file and its plot items as a DXF drawing; and the export submenu.

#include "PlotPage.h"

#include "DXFWarningDialog.h"
#include "GlobalPlotPageProperties.h"
#include "GuiInterface.h"
#include "PlotPageProperties.h"
#include "RenderTargetDXF.h"
#include "WaitCursor.h"

#include "brandol/Application.h"

#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/PlotItem.h"
#include "cassel/Utility.h"

#include "gorsk/Exception.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextStream>

#include <memory>
#include <stdexcept>

namespace morvel3d {

// Writes the page as lines that can be read back as commands, in replay order: create and clear
// come before the cut, clip and add lines, and set closes the list. The page itself is not
// changed.
void PlotPage::writeCommands(QTextStream& stream) const {
    const auto line = [&](const QString& keyword, const QStringList& words) {
        // The prefix and keyword form one list element, so the join puts single spaces between
        // words and leaves no trailing space when words is empty: "plot create".
        stream << (QStringList{commandPrefix_ + QLatin1Char(' ') + keyword} + words).join(QLatin1Char(' ')) << Qt::endl;
    };
    line(QStringLiteral("create"), {});
    line(QStringLiteral("clear"), {});
    // An empty cut plane or clip box list gets no line at all, whereas the set line below is
    // written even when it has no words.
    if (getCutPlaneList()->size() > 0) line(QStringLiteral("cut"), getCutPlaneList()->getCommandSwitches());
    if (getClipBoxList()->size() > 0) line(QStringLiteral("clip"), getClipBoxList()->getCommandSwitches());
    const DisplayItems& items = getPlotItemList();
    for (int i = 0; i < items.size(); ++i)
        if (const PlotItem* item = items.get(i)) line(QStringLiteral("add"), {item->getFullCommand()});
    QStringList set;
    if (getView()) set << getView()->getCommandSwitches();
    if (properties_) set << properties_->getCommandSwitches();
    line(QStringLiteral("set"), set);
}

void PlotPage::exportCommandsToFile() {
    // Taken once, at the first call, and shared by all pages: later changes of the current
    // directory do not move the dialog's starting folder.
    static const QString directory = QDir::currentPath();
    const QString filter =
        tr("Data Files (*.%1 *.dat *.qul *.txt *.dvr)").arg(GuiInterface::getExtension(QStringLiteral("dat")));
    const QString name = QFileDialog::getSaveFileName(this, tr("Export data file"), directory, filter, nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QMessageBox::warning(this, Application::getDialogTitle(),
                             formatQStringMessage(tr("Unable to open file %1."), name));
        return;
    }
    {
        // The inner scope destroys the stream, which flushes its buffered text into the file,
        // before commit closes the file and puts it in place.
        QTextStream stream(&file);
        writeCommands(stream);
    }
    if (!file.commit())
        QMessageBox::warning(this, Application::getDialogTitle(),
                             formatQStringMessage(tr("Failed to write file %1."), name));
}

// Lends the plot items to a DXF target and then gives them back to the screen: the items drop what
// they hold in the page's context, are initialized, drawn and reset for the DXF target, and
// restoreScreen sets them up for the page again. The file replaces an existing one only at commit,
// so a failure before that leaves the old file as it was.
bool PlotPage::writeDXF(const QString& fileName, bool showWarning, QString* failure) {
    // the page's own context, when it has one, loses and regains what its
    // items keep in it
    const bool gl = context() && isValid();
    // Runs on the success path and in both handlers, since the items may already have been reset
    // for the page when an exception arrives. Without a valid context it does nothing.
    const auto restoreScreen = [&] {
        if (!gl) return;
        makeCurrent();
        initializeGL(this);
        doneCurrent();
        update();
    };
    WaitCursor wait;
    try {
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            throw Exception(formatQStringMessage(tr("Error opening file %1."), fileName).toStdString());
        if (gl) {
            // The page's context must be current while the items give up what they keep in it;
            // this comes before they are initialized for the other target.
            makeCurrent();
            resetGLContext(this);
            doneCurrent();
        }
        {
            // The target holds a pointer to file, so its scope ends before the commit below closes
            // that file.
            RenderTargetDXF dxf(&file, getView(), getModelExtent());
            initializeGL(&dxf);
            render(&dxf, false);
            resetGLContext(&dxf);
        }
        if (!file.commit()) throw Exception(formatQStringMessage(tr("Error writing file %1."), fileName).toStdString());
        restoreScreen();
    } catch (const std::runtime_error& e) {
        restoreScreen();
        // The wait cursor is given up before a message box can open, here as in the other handler
        // and ahead of the warning dialog.
        wait.release();
        return reportFailure(tr("Error generating DXF file:\n") + QString::fromLocal8Bit(e.what()), failure);
    } catch (...) {
        restoreScreen();
        wait.release();
        return reportFailure(tr("Error generating DXF file."), failure);
    }
    wait.release();
    // The global properties may not exist; then the dialog is not shown even with showWarning set.
    if (showWarning && GlobalPlotPageProperties::global_ && GlobalPlotPageProperties::global_->getDXFWarning()) {
        DXFWarningDialog dialog(this);
        dialog.exec();
    }
    return true;
}

void PlotPage::exportToDXF() {
    static QString lastName, lastDirectory;
    // The dialog proposes the last exported file as long as the current directory stays the same;
    // a change of directory, or the first call, starts again from the current directory.
    if (QDir::currentPath() != lastDirectory) lastName = lastDirectory = QDir::currentPath();
    QString selected;
    QString name = QFileDialog::getSaveFileName(this, tr("Specify DXF file to output..."), lastName,
                                                tr("DXF Files: (*.dxf);;All Files (*.*)"), &selected,
                                                QFileDialog::DontUseNativeDialog);
    if (name.isEmpty()) return;
    // The chosen filter goes in with the name, and the completed name is what the next dialog
    // proposes.
    name = utility::addExtension(name, selected);
    lastName = name;
    writeDXF(name, true);
}

// The menu belongs to the page and is reused, so several actions can share it. A null action only
// builds the menu.
void PlotPage::exportOptions(QAction* action) {
    if (!exportMenu_) {
        exportMenu_ = new QMenu(this);
        // The triggered signal carries a bool, which does not convert to saveImage's directory
        // argument, so a lambda calls it with the default.
        exportMenu_->addAction(tr("Bitmap..."), this, [this] { saveImage(); });
        exportMenu_->addAction(tr("Data File..."), this, &PlotPage::exportCommandsToFile);
        exportMenu_->addAction(tr("DXF File..."), this, &PlotPage::exportToDXF);
        exportMenu_->addAction(tr("Poscript File..."), this, &PlotPage::exportToPostscript);
        exportMenu_->addAction(tr("SVG File..."), this, &PlotPage::exportToSVG);
    }
    if (action) action->setMenu(exportMenu_);
}

} // namespace morvel3d
