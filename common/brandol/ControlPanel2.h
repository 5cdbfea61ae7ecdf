#pragma once
// The control panel: the dock beside the pages that shows the controls of
// the active page. Modules hand it their entries (addEntry); it shows one
// at a time, scrolled when taller than the dock, under a caption that
// follows the shown entry's name; when it goes, each entry stores its user
// settings first. Object name "Control Panel".

#include <QDockWidget>

class QAction;
class QLabel;
class QStackedWidget;

namespace morvel3d {

class ControlPanelEntry;

class ControlPanel2 : public QDockWidget {
    Q_OBJECT

public:
    static ControlPanel2* global_;
    explicit ControlPanel2(QWidget* parent = nullptr);
    ~ControlPanel2() override;

    // The Windows menu's entry: shows the panel.
    QAction* getAction() const { return action_; }
    // One page per entry, each a scroll area holding the entry.
    QStackedWidget* entries() const { return entries_; }
    // Takes the entry (the panel becomes its owner) and shows it; an entry
    // handed twice stays where it is and is shown.
    void addEntry(ControlPanelEntry* entry);
    void showEntry(ControlPanelEntry* entry);
    // The entry shown, or null.
    ControlPanelEntry* currentEntry() const;
    // The caption over the entries: the shown entry's name.
    QString caption() const;

public slots:
    void onHide();

private:
    int indexOf(const ControlPanelEntry* entry) const;
    void updateCaption();

    QAction* action_;
    QLabel* caption_;
    QStackedWidget* entries_;
};

} // namespace morvel3d
