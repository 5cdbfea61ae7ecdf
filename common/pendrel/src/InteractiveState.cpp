/*
 * Builds one checkable action per table row and turns the checked one into a state number. User
 * clicks and setState both end in the group's triggered signal, which triggeredSlot passes on as
 * stateChanged. The static queries go through current_, which the constructor sets and the
 * destructor clears.
 */
#include "InteractiveState.h"

#include <QAction>

namespace morvel3d {

InteractiveState* InteractiveState::current_ = nullptr;

namespace {
struct StateAction {
    const char* text;
    const char* on;
    const char* off;
};
// The row order fixes the state numbers through stateOf, so a row moved or inserted changes the
// state of those after it.
const StateAction stateActions[] = {
    {"Update View", ":/Icons/arrow_on.png", ":/Icons/arrow_off.png"},
    {"Manipulate", ":/Icons/pointer_on.png", ":/Icons/pointer_off.png"},
    {"Query", ":/Icons/query_on.png", ":/Icons/query_off.png"},
    {"Center View", ":/Icons/target_on.png", ":/Icons/target_off.png"},
    {"Measure Distance", ":/Icons/measure_active.png", ":/Icons/measure_normal.png"},
    {"Define Plane", ":/Icons/defineplane_active.png", ":/Icons/defineplane_normal.png"},
};

// Index 0 gives 0 and index i gives bit i - 1: index 3, "Center View", gives 4.
uint stateOf(int index) { return index == 0 ? 0u : 1u << (index - 1); }
} // namespace

InteractiveState::InteractiveState(QObject* parent) : QActionGroup(parent) {
    setExclusive(true);
    for (const StateAction& s : stateActions) {
        auto* action = new QAction(this);
        QIcon icon;
        icon.addFile(QString::fromLatin1(s.on), QSize(), QIcon::Normal, QIcon::On);
        icon.addFile(QString::fromLatin1(s.off), QSize(), QIcon::Normal, QIcon::Off);
        action->setIcon(icon);
        action->setIconText(tr(s.text));
        action->setCheckable(true);
        addAction(action);
    }
    current_ = this;
    // Comes before the connect below, so the initial state is set without stateChanged.
    setState(1);
    connect(this, &QActionGroup::triggered, this, &InteractiveState::triggeredSlot);
}

InteractiveState::~InteractiveState() {
    // A newer instance may have taken over current_, and it must stay registered.
    if (current_ == this) current_ = nullptr;
}

uint InteractiveState::getState() const {
    const QList<QAction*> list = actions();
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->isChecked()) return stateOf(i);
    return 0;
}

void InteractiveState::setState(uint state) {
    const QList<QAction*> list = actions();
    if (list.isEmpty()) return;
    for (int i = 1; i < list.size(); ++i)
        if (stateOf(i) == state) {
            // Triggering the action already checked still emits triggered, so stateChanged also
            // follows a repeated state.
            list[i]->activate(QAction::Trigger);
            return;
        }
    list[0]->activate(QAction::Trigger);
}

void InteractiveState::triggeredSlot(QAction*) { emit stateChanged(getState()); }

uint InteractiveState::getCurrentState() { return current_ ? current_->getState() : 0; }

bool InteractiveState::isUpdateView() { return current_ && current_->getState() == 0; }

bool InteractiveState::isManipulate() { return current_ && current_->getState() == 1; }

} // namespace morvel3d
