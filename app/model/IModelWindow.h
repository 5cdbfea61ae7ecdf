#pragma once
// What the model manager needs of the program's main window beyond the
// framework's window (morvel3d::MorvelMainWindow): the run state, the
// model actions, the "startup" run settings, and the wiring of the window's
// commands to the manager. The shell's main window implements it; the
// manager works without one (no window, nothing wired).

class ModelManager;

class IModelWindow {
public:
    virtual ~IModelWindow() = default;

    // Connects the window's commands to the manager's slots and the reports
    // of the manager and of the kernel to the window. The manager's
    // constructor calls it once, before the first dataset is made.
    virtual void connectModelManager(ModelManager* manager) = 0;

    // Idle or running: the model actions and the stop action follow.
    virtual bool isSimulationRunning() const = 0;
    virtual void setSimulationRunning(bool running) = 0;
    // Switches the model actions around dataset and reset operations.
    virtual void enableModelActions(bool enable) = 0;

    // The run settings of the user's "startup" group.
    virtual bool autoSave() const = 0;
    virtual int numberOfThreads() const = 0;
    virtual int plotRefreshInterval() const = 0;
    virtual int plotRefreshType() const = 0;
};
