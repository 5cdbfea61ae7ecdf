#pragma once
// An exclusive group of the six interaction states of a page, with a
// process-wide current instance (the one built last, until it goes):
//   0 "Update View", 1 "Manipulate", 2 "Query", 4 "Center View",
//   8 "Measure Distance", 16 "Define Plane".
// Built in state 1 without announcing it. Without an instance every static
// query answers 0 or false.

#include <QActionGroup>

namespace morvel3d {

class InteractiveState : public QActionGroup {
    Q_OBJECT

public:
    explicit InteractiveState(QObject* parent = nullptr);
    ~InteractiveState() override;

    // The state of the checked action; 0 when none is checked.
    virtual uint getState() const;

    static uint getCurrentState();
    static bool isUpdateView();
    static bool isManipulate();

public slots:
    // Triggers the action of that state; "Update View" for 0 and for a
    // value no action has.
    void setState(uint state);

signals:
    void stateChanged(uint state);

private slots:
    void triggeredSlot(QAction* action);

private:
    static InteractiveState* current_;
};

} // namespace morvel3d
