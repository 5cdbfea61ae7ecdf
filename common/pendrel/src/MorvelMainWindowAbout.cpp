// The window title, the About texts, the options dialog and the
// registration of project files with the desktop.

#include "MorvelMainWindow.h"

#include "GuiInterface.h"
#include "GuiKernelCommunication.h"
#include "MorvelApplication.h"
#include "MorvelHelpDialog.h"
#include "OptionsDialog.h"

#include "brandol/Win32.h"

#include "cassel/ProgramAccess.h"

#include "morvel/IIdent.h"
#include "morvel/IProgram.h"

#include <QFileInfo>
#include <QMessageBox>

namespace morvel3d {

QString MorvelMainWindow::generateWindowTitle() {
    const QString base = MainWindow::generateWindowTitle();
    QString title;
    if (MorvelApplication* app = MorvelApplication::instance)
        title = app->getVersionText(true).toUpper() + QStringLiteral(" (64bit)");
    const QString suffix = GuiInterface::getTitleText();
    if (!suffix.isEmpty()) title += QLatin1Char(' ') + suffix;
    const QString project = projectFile_.isEmpty() ? QString() : QFileInfo(projectFile_).baseName();
    if (!project.isEmpty()) {
        if (!title.isEmpty()) title += QStringLiteral(" -- ");
        title += project;
    }
    return title + base;
}

QString MorvelMainWindow::aboutText() {
    QString name = QStringLiteral("Unknown"), host = QStringLiteral("Unknown Host Code");
    {
        ClaimProgram claim(ProgramAccess::noTimeout);
        if (morvel::IProgram* program = claim.program())
            if (const auto* ident = morvel::findInterface<morvel::IIdent>(program)) {
                host = ident->getHostCode();
                name = ident->getName();
            }
    }
    QString text = QStringLiteral("<h3>%1 %2</h3><p></p>").arg(name, host);
    if (GuiInterface* commands = GuiInterface::instance())
        if (GuiKernelCommunication* channel = commands->communication())
            text += QStringLiteral("<h1><p>via %1 version %2-%3")
                        .arg(channel->getApplicationName())
                        .arg(channel->getProductMajorVersion())
                        .arg(channel->getProductMinorVersion());
    text += QStringLiteral("<BR>built using Pendrel version %1-%2</p></h1>")
                .arg(GuiInterface::getMajorVersion())
                .arg(GuiInterface::getMinorVersion());
    text += tr("<p>(the command PRINT VERSION gives more details)</p>");
    if (!aboutStartYear_.isEmpty()) {
        const QString built = QStringLiteral(__DATE__).right(4);
        text += tr("<p>Copyright &copy; %1-%2 Morvel. All rights reserved.</p>").arg(aboutStartYear_, built);
    } else {
        text += tr("<p>Copyright &copy; Morvel. All rights reserved.</p>");
    }
    text += tr("<p>www.morvel.example<br>support@morvel.example</p>");
    return text;
}

void MorvelMainWindow::aboutGui() {
    QString name = QStringLiteral("Unknown");
    const QString text = aboutText();
    {
        ClaimProgram claim(ProgramAccess::noTimeout);
        if (morvel::IProgram* program = claim.program())
            if (const auto* ident = morvel::findInterface<morvel::IIdent>(program)) name = ident->getName();
    }
    QMessageBox::about(this, tr("About ") + name, text);
}

void MorvelMainWindow::aboutMorvel() {
    MorvelHelpDialog dialog(this);
    dialog.exec();
}

void MorvelMainWindow::registerWithDesktop() {
    const QStringList extensions{GuiInterface::getExtension(QStringLiteral("prj"))};
    if (!win32::registerWithDesktop(extensions, QStringList()))
        QMessageBox::warning(this, MorvelApplication::applicationVersionText(), tr("Registration failed!"),
                             QMessageBox::Ok);
}

void MorvelMainWindow::tools() {
    OptionsDialog* dialog = createOptionsDialog();
    dialog->exec();
}

void MorvelMainWindow::optionsDialog(OptionsDialog* dialog) { dialog->addTab(createStartupOptionsTab(dialog)); }

} // namespace morvel3d
