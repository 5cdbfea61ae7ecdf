#pragma once
// The base of the program's project page (the page with the model-input
// form): one per process, reachable through global_. Its IPage operations
// answer as a page that can only be activated; the program's page
// overrides what it offers. The page is a column of tabs: the program's
// form and the modules' lists ("Data Files", "Saved States", "Plots") are
// added as tabs.

#include "brandol/InertPage.h"

#include <QWidget>

class QTabWidget;

namespace morvel3d {

class ProjectPage : public QWidget, public InertPage {
    Q_OBJECT

public:
    static ProjectPage* global_;
    explicit ProjectPage(QWidget* parent = nullptr);
    ~ProjectPage() override;

    bool isDefaultPage() const override { return false; }
    QString getPageTitle() const override { return tr("Project"); }
    QString getTabName() const override { return tr("Project"); }
    QString getGroupName() const override { return QStringLiteral("Project"); }
    QString getMenuName() const override { return getTabName(); }
    QWidget* getWidget() override { return this; }
    QDockWidget* getDock() const override;
    // widget becomes the last tab, owned by the page; its index.
    int addTab(QWidget* widget, const QString& title);
    QTabWidget* tabs() const { return tabs_; }
    bool destroyCheck() override { return false; }
    bool getModified() const override { return false; }
    // Takes the focus and announces itself (hasBeenActivated).
    void setActive(bool active) override;
    void setModified(bool) override {}

signals:
    void modifiedChanged(bool modified);
    void activateMe();
    void titleChanged(QString title);
    void hasBeenActivated(morvel3d::IPage* page);

private:
    QTabWidget* tabs_;
};

} // namespace morvel3d
