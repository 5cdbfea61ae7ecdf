#pragma once
// The dock widget that holds one page of the main window. Its object name is
// the page's group, "_" and its tab name ("Plot_Base"), the name layouts
// find it by; title, object name and Windows-menu entry follow the page's
// name when it changes (its titleChanged signal). One dock is the active one: the page that the File and Edit
// menus act on.

#include <QDockWidget>
#include <QList>
#include <QPointer>

class QAction;

namespace morvel3d {

class IPage;

class MorvelDockWidget : public QDockWidget {
    Q_OBJECT

public:
    // page's widget becomes the dock's widget.
    MorvelDockWidget(IPage* page, QWidget* parent = nullptr);
    ~MorvelDockWidget() override;

    // The active dock, or null.
    static MorvelDockWidget* getActive();
    // Every dock in the order they were made.
    static QList<MorvelDockWidget*> getList();
    // Makes every group of tabbed docks show its active page in front.
    static void adjustForTabification();

    // The page, null once it was released.
    IPage* getPage() const { return page_; }
    // The page is going: the dock forgets it (a page's destructor calls
    // this).
    void releasePage(IPage* page);
    // The Windows menu's entry for this dock: shows and activates it.
    QAction* getAction() const { return action_; }

public slots:
    // Makes this dock the active one and shows it; focus also gives the
    // page the keyboard focus. The page is told (IPage::setActive).
    void activate(bool focus = true);
    // Hides the dock (a maximised neighbour takes its room).
    void onHide();

private slots:
    // The page's tab name as the dock's title, object name and action text.
    void followPageName();

private:
    IPage* page_;
    QAction* action_;
    static QList<QPointer<MorvelDockWidget>> list_;
    static QPointer<MorvelDockWidget> active_;
};

} // namespace morvel3d
