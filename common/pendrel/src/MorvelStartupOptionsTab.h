#pragma once
// The "&Startup" page of the options dialog: what the program opens when it
// starts (group box "Project", the application's start-up choice) and
// whether it shows its splash screen. A derived page finds the group box as
// the page's first QGroupBox, the check box as its first QCheckBox, and adds
// its own controls to innerLayout().

#include "OptionsTab.h"

#include <memory>

class QVBoxLayout;

namespace Ui {
class MorvelStartupOptionsTab;
}

namespace morvel3d {

class MorvelMainWindow;

class MorvelStartupOptionsTab : public OptionsTab {
    Q_OBJECT

public:
    MorvelStartupOptionsTab(MorvelMainWindow* mainWindow, QWidget* parent = nullptr);
    ~MorvelStartupOptionsTab() override;

    // Sets the application's splash switch and start-up choice.
    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Startup"); }
    QString getDescription() const override { return tr("GUI startup options"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/startup.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/startup.png"); }

    bool splash() const { return splash_; }
    int project() const { return project_; }

public slots:
    void setSplash(bool on) { splash_ = on; }
    void setProject(int choice) { project_ = choice; }

protected:
    QVBoxLayout* innerLayout() const;
    MorvelMainWindow* mainWindow() const { return mainWindow_; }

private:
    std::unique_ptr<Ui::MorvelStartupOptionsTab> ui_;
    MorvelMainWindow* mainWindow_;
    bool splash_ = true;
    int project_ = 0;
};

} // namespace morvel3d
