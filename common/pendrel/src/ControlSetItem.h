#pragma once
// The "Plot Items" control set: per page, the list of what the page shows
// (brought to the front with its page) over a tab area with the page's
// attribute panel ("Attributes", current while a row is selected) and the
// menu of what can be added ("List", current otherwise). Block
// "ControlSetItem" v0 and the settings keys "list" and "menu": the hidden
// states of the caption over the lists and of the one over the tab area.

#include "brandol/ControlSet.h"

class QStackedWidget;
class QTabWidget;

namespace morvel3d {

class CutPlaneObject;
class PlotItem;
class PlotItemMenu;
class PlotPage;
class PullDownCaption;

class ControlSetItem : public ControlSet {
    Q_OBJECT

public:
    ControlSetItem(QWidget* parent, const QString& moduleName, bool allowCutPlanes);

    QString getName() const override { return QStringLiteral("ItemControl"); }
    QIcon getIcon() const override;
    QString getTitle() const override { return QStringLiteral("Plot Items"); }
    void save(QDataStream& stream) const override;
    // Throws Exception for a damaged block.
    void restore(QDataStream& stream) override;
    void loadInternal(QSettings& settings) override;
    void saveInternal(QSettings& settings) const override;

    // The page's list and attribute panel, which go with the page.
    void addPlotPage(PlotPage* page);

    QStackedWidget* listStack() const { return lists_; }
    QStackedWidget* attributeStack() const { return attributes_; }
    QTabWidget* tabs() const { return tabs_; }
    PlotItemMenu* menu() const { return menu_; }
    PullDownCaption* listCaption() const { return listCaption_; }
    PullDownCaption* tabCaption() const { return tabCaption_; }

signals:
    void addPlotItem(const morvel3d::PlotItem* pi, uint type);
    void addCutPlane(const morvel3d::CutPlaneObject* cp);
    void addClipBox();
    void editPlotItemRange(morvel3d::PlotItem* pi);

private slots:
    void somethingSelected();
    void nothingSelected();
    void expand(bool b);

private:
    QStackedWidget* lists_;
    PlotItemMenu* menu_;
    QStackedWidget* attributes_;
    QTabWidget* tabs_;
    PullDownCaption* listCaption_;
    PullDownCaption* tabCaption_;
};

} // namespace morvel3d
