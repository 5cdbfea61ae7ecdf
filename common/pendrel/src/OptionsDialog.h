#pragma once
// The options dialog: the pages the modules add (OptionsDialogHook) as the
// items of a tool box; OK applies every page and closes, Apply applies and
// stays, Cancel (also Escape and the close button) cancels every page.
// Each pass over the pages runs under one claim of the kernel program.

#include <QDialog>
#include <QList>
#include <memory>

class QToolBox;

namespace Ui {
class OptionsDialog;
}

namespace morvel3d {

class MorvelMainWindow;
class OptionsTab;

class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(MorvelMainWindow* mainWindow);
    ~OptionsDialog() override;

    void addTab(OptionsTab* tab);
    const QList<OptionsTab*>& tabs() const { return tabs_; }
    QToolBox* toolBox() const;

protected slots:
    void accept() override;
    void reject() override;
    void apply();

private:
    enum class Pass { Apply, Cancel };
    void run(Pass pass);

    std::unique_ptr<Ui::OptionsDialog> ui_;
    QList<OptionsTab*> tabs_;
};

} // namespace morvel3d
