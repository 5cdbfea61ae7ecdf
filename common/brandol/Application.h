#pragma once
// The GUI-module library's application: the one QApplication, the widget
// that centres dialogs, the dialog title, and copying of folders (used to
// copy the program's application data to a folder of the user).

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace morvel3d {

class Application : public QApplication {
    Q_OBJECT

public:
    static Application* global_;
    Application(int& argc, char** argv);
    ~Application() override;

    virtual void setCenterWidget(QWidget* widget);
    virtual QWidget* getCenterWidget() const { return centerWidget_; }

    // Copies each source folder, with its name, into target (created when
    // missing); existing files are replaced. folderName is the kernel's
    // product folder name. False when a folder or file could not be copied.
    virtual bool copyDirectories(const QStringList& sources, const QDir& target, const QString& folderName);
    // Bytes of all files below folder.
    virtual qint64 sizeOfDirectory(const QDir& folder);
    virtual bool copyDirectoryContents(const QDir& source, const QDir& target);
    // Through a QSaveFile: a failed copy leaves an existing target intact.
    virtual bool copyFile(const QString& source, const QString& target);

    // Title of the program's dialogs and message boxes.
    static QString getDialogTitle();

protected:
    virtual QString dialogTitle() const { return applicationDisplayName(); }

private:
    QPointer<QWidget> centerWidget_;
};

} // namespace morvel3d
