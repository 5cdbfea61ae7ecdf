#pragma once
// The base of the pages that programs build (the console, the editor, the
// program's own pages): a frame that answers the page interface as a page
// that offers nothing but can be activated, keeps its title and modified
// flag and announces their changes. A page being destroyed releases itself
// from its dock, so the dock never reaches a page that is gone.

#include "brandol/InertPage.h"

#include <QFrame>

namespace morvel3d {

class Page : public QFrame, public InertPage {
    Q_OBJECT

public:
    explicit Page(bool isDefault, QWidget* parent = nullptr);
    ~Page() override;

    // Emits titleChanged when the title differs.
    void setPageTitle(const QString& title);

    bool isDefaultPage() const override { return default_; }
    QString getPageTitle() const override { return title_; }
    QString getTabName() const override { return title_; }
    QString getGroupName() const override { return QStringLiteral("Page"); }
    // The tab name, followed by "*" while modified.
    QString getMenuName() const override;
    QWidget* getWidget() override { return this; }
    QDockWidget* getDock() const override;
    bool destroyCheck() override { return true; }
    bool getModified() const override { return modified_; }
    // Activation announces the page (hasBeenActivated).
    void setActive(bool active) override;
    // Emits modifiedChanged and titleChanged when the flag differs.
    void setModified(bool modified) override;

signals:
    void modifiedChanged(bool modified);
    void activateMe();
    void titleChanged(QString title);
    void hasBeenActivated(morvel3d::IPage* page);

private:
    bool default_;
    bool modified_ = false;
    QString title_;
};

} // namespace morvel3d
