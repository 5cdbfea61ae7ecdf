#pragma once
// The program's "&Startup" page of the options dialog: the framework's page
// with its project choice and splash switch hidden (their values stay as the
// application has them), and the run settings of the main window: autosave
// after a simulation, the plot refresh interval and its type, the number of
// worker threads. The page edits a copy; apply writes it to the main
// window's settings and passes the thread count to the lattice at once.

#include "StartupRunSettings.h"

#include "MorvelStartupOptionsTab.h"

#include <memory>

namespace Ui {
class HfStartupOptionsTab;
}

class HfStartupOptionsTab : public morvel3d::MorvelStartupOptionsTab {
    Q_OBJECT

public:
    // settings: the main window's, not owned; without them the page shows
    // only the framework's (hidden) rows.
    HfStartupOptionsTab(morvel3d::MorvelMainWindow* mainWindow, StartupRunSettings* settings,
                        QWidget* parent = nullptr);
    ~HfStartupOptionsTab() override;

    void apply(morvel::IProgram* program) override;

    const StartupRunSettings& copy() const { return copy_; }

public slots:
    void setLoadPlotItems(bool on) { copy_.loadPlotItems = on; }
    void setAutosave(bool on) { copy_.autosave = on; }
    void setInterval(int interval) { copy_.refreshInterval = interval; }
    int getInterval() const { return copy_.refreshInterval; }
    void setIntervalType(int type) { copy_.refreshType = type; }
    int getIntervalType() const { return copy_.refreshType; }
    void setNoThreads(int threads) { copy_.threads = threads; }

private:
    std::unique_ptr<Ui::HfStartupOptionsTab> ui_;
    StartupRunSettings* settings_;
    StartupRunSettings copy_;
};
