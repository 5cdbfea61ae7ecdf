#pragma once
// A control panel entry made of control sets stacked top to bottom, under
// an area that shows one widget at a time on top of them (a range dialog
// for the current page). Its state block "ControlPanelEntrySetContainer"
// version 1 holds, for each set, its name, whether it is shown and the
// set's own block, each in a block of its own ("ControlSetState"), so a
// set no longer present is skipped and a set not in the block keeps its
// state.

#include "brandol/ControlPanelEntry.h"

#include <QList>

class QSettings;
class QStackedWidget;
class QVBoxLayout;

namespace morvel3d {

class ControlSet;

class ControlPanelEntrySetContainer : public ControlPanelEntry {
    Q_OBJECT

public:
    explicit ControlPanelEntrySetContainer(QWidget* parent = nullptr);
    ~ControlPanelEntrySetContainer() override;

    // Appends a set (the entry becomes its parent).
    void addControl(ControlSet* set);
    void addStretch(int stretch);
    // Gives each set its settings (loadSettings) once the sets are added.
    void activate();
    const QList<ControlSet*>& controls() const { return sets_; }
    ControlSet* findControl(const QString& name) const;
    // Shows widget in the on-top area (it becomes the area's child).
    void placeOnTop(QWidget* widget);
    // Hides the on-top area.
    void removeOnTop();
    QStackedWidget* onTop() const { return onTop_; }
    // Each set's settings (saveSettings).
    void storeSettings() override;

    // As tall as the sets ask to be: in the panel's scroll area the entry
    // scrolls rather than squeezing its lists below their rows.
    QSize minimumSizeHint() const override;

    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

private:
    QVBoxLayout* layout_;
    QStackedWidget* onTop_;
    QList<ControlSet*> sets_;
};

} // namespace morvel3d
