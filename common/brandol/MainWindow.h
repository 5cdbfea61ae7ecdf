#pragma once
// The GUI-module library's main window: the registered GUI modules, the
// pages' docks, the window title and the "Open Item" dialog that offers
// every file type a module registered.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>

class QDockWidget;
class QFileDialog;

namespace morvel3d {

class GuiModule;
class MorvelDockWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static MainWindow* global_;
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Modules in priority order (lower first; equal ones as registered).
    const QList<GuiModule*>& getModuleList() const { return modules_; }
    // The window does not own the module.
    void registerModule(GuiModule* module);
    void unregisterModule(GuiModule* module);

    // The title the window shows; the base text carries the modified mark.
    virtual QString generateWindowTitle();
    void applyWindowTitle();
    void setModified(bool modified) { setWindowModified(modified); }

    // Files of type (caption) matching filter ("*.plt") are offered by
    // openItems and handed to slot (const QString&) of receiver.
    void registerOpen(const QString& type, const QString& filter, QObject* receiver, const char* slot);
    // The dock goes into the left area, or as a tab beside tabWith.
    virtual void addDockWidget(MorvelDockWidget* dock, QDockWidget* tabWith);
    using QMainWindow::addDockWidget;

public slots:
    virtual void openItems();
    // Relays of the modules' and pages' file notices: each emits the
    // matching signal with what it was given (module: the type text of the
    // module, "Plot", "Edit", "Save").
    void sendFileOpenedSignal(const QString& path, const QString& module, const QVariant& data = QVariant());
    void sendFileClosedSignal(const QString& path, const QString& module, const QVariant& data = QVariant());
    void sendFileModifiedSignal(const QString& path, const QString& module, const QVariant& data = QVariant());
    void sendFileRenamedSignal(const QString& oldPath, const QString& newPath, const QString& module);

signals:
    void fileOpened(const QString& path, const QString& module, const QVariant& data);
    void fileClosed(const QString& path, const QString& module, const QVariant& data);
    void fileModified(const QString& path, const QString& module, const QVariant& data);
    void fileRenamed(const QString& oldPath, const QString& newPath, const QString& module);

protected:
    virtual QFileDialog* createFileOpenItemDialog();

private:
    struct OpenType {
        QString type;
        QString filter;
        QPointer<QObject> receiver;
        QByteArray slot;
    };
    QList<GuiModule*> modules_;
    QList<OpenType> openTypes_;
};

} // namespace morvel3d
