#pragma once
// The control panel: the dock beside the pages that shows the controls of
// the active page (its entries come with the plot module). Object name
// "Control Panel".

#include <QDockWidget>

class QAction;
class QStackedWidget;

namespace morvel3d {

class ControlPanel2 : public QDockWidget {
    Q_OBJECT

public:
    static ControlPanel2* global_;
    explicit ControlPanel2(QWidget* parent = nullptr);
    ~ControlPanel2() override;

    // The Windows menu's entry: shows the panel.
    QAction* getAction() const { return action_; }
    // Entries, one page of controls each; the panel shows one at a time.
    QStackedWidget* entries() const { return entries_; }

public slots:
    void onHide();

private:
    QAction* action_;
    QStackedWidget* entries_;
};

} // namespace morvel3d
