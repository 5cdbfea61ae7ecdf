// The copy of the program's application data into a folder of the user.

#include "MorvelMainWindow.h"

#include "CopyAppDataDialog.h"
#include "GuiInterface.h"
#include "MorvelApplication.h"

#include "gorsk/Directory.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace morvel3d {

namespace {

void warn(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, Application::getDialogTitle(), text, QMessageBox::Ok);
}

} // namespace

bool MorvelMainWindow::copyAppData() {
    QString folder;
    {
        CopyAppDataDialog dialog(this);
        dialog.exec();
        folder = dialog.folder();
    }
    return folder.isEmpty() ? false : copyAppData(QDir(folder));
}

bool MorvelMainWindow::copyAppData(const QDir& target) {
    const QString path = target.absolutePath();
    if (target.exists()) {
        QMessageBox box(QMessageBox::Warning, Application::getDialogTitle(), tr("That directory already exists!"),
                        QMessageBox::NoButton, this);
        QPushButton* overwrite = box.addButton(tr("&Overwrite"), QMessageBox::DestructiveRole);
        QPushButton* rename = box.addButton(tr("&Rename"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        if (box.clickedButton() == rename) {
            QDir parent(path);
            parent.cdUp();
            const QString name = QFileInfo(path).fileName();
            bool moved = false;
            for (int n = 1; n <= 99 && !moved; ++n)
                moved = parent.rename(name, name + QStringLiteral(".%1").arg(n, 2, 10, QChar('0')));
            if (!moved) {
                warn(this, tr("Failed to rename old directory!  Operation was canceled."));
                return false;
            }
        } else if (box.clickedButton() != overwrite) {
            return false;
        }
    }
    if (!QDir(path).exists() && !QDir().mkpath(path)) {
        warn(this, tr("Failed to create the directory!  Operation was canceled."));
        return false;
    }
    if (isDirectoryProtected(path, GuiInterface::getFolderName())) {
        warn(this, tr("That directory is protected!  Operation was canceled."));
        return false;
    }
    QStringList sources;
    for (const QString& name : appDataFolders_) {
        QDir source(QCoreApplication::applicationDirPath());
        source.cd(name);
        sources << source.absolutePath();
    }
    Application* app = Application::global_;
    const bool copied = app && app->copyDirectories(sources, QDir(path), GuiInterface::getFolderName());
    if (copied) {
        QDir(path).mkpath(QStringLiteral("My Projects"));
        QSettings settings;
        settings.setValue(QStringLiteral("appdata"), path);
    } else {
        warn(this, tr("Failed to copy application data!"));
    }
    return copied;
}

void MorvelMainWindow::addAppDataFolders(const QString& folders) {
    appDataFolders_ += folders.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void MorvelMainWindow::addCopyAppDataAction() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/modifications_normal.png"), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/Icons/modifications_active.png"), QSize(), QIcon::Active);
    auto* action = new QAction(icon, tr("Copy App Data ..."), this);
    connect(action, &QAction::triggered, this, [this] { copyAppData(); });
    const QList<QAction*> entries = helpMenu_->actions();
    helpMenu_->insertAction(entries.isEmpty() ? nullptr : entries.front(), action);
}

} // namespace morvel3d
