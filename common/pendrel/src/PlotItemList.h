#pragma once
// The list of what one plot page shows, in the plot-item control set: a
// row per plot item (type 1, with its on/off icon and, for items that draw
// through a range, the range icon), cut plane (2) and clip box (3), then
// the fixed rows "Legend" (5), "Display Settings" (4) and "Global
// Settings" (6). Column 0 holds the on/off icon, column 1 the range icon,
// column 2 the text; the hidden column 3 holds the row's object (first user
// role, as an unsigned 64-bit number). A click on an icon switches the item
// or the legend or asks for the item's range to be edited; selecting a row
// announces it and makes its object the page's interactive target; the
// context menu acts on the row under the mouse. The rows are rebuilt at
// every change of the page's items, cut planes and clip boxes, keeping the
// selected object selected; a row's object is used only while the page
// still holds it.

#include <QPointer>
#include <QTreeWidget>

namespace morvel3d {

class ClipBox;
class CutPlaneObject;
class PlotItem;
class PlotPage;

class PlotItemList : public QTreeWidget {
    Q_OBJECT

public:
    enum RowType { ItemRow = 1, CutPlaneRow = 2, ClipBoxRow = 3, DisplayRow = 4, LegendRow = 5, GlobalRow = 6 };
    enum Column { ShowColumn = 0, RangeColumn = 1, TextColumn = 2, ObjectColumn = 3 };

    PlotItemList(QWidget* parent, PlotPage* page);

    QSize sizeHint() const override;
    // The row last clicked or opened for its menu; null after a rebuild.
    QTreeWidgetItem* clickedRow() const { return clickedRow_; }
    // The menu of a row (the caller owns it); null for rows without one.
    QMenu* buildMenu(QTreeWidgetItem* row);

signals:
    void plotItemSelected(morvel3d::PlotItem* pi);
    void displaySelected(morvel3d::PlotPage* pp);
    void globalDisplaySelected();
    void legendSelected(morvel3d::PlotPage* pp);
    void nothingSelected();
    void editPlotItemRange(morvel3d::PlotItem* pi);
    void cutPlaneSelected(morvel3d::CutPlaneObject* cpo);
    void clipBoxSelected(morvel3d::ClipBox* cb);

public slots:
    void select(morvel3d::PlotItem* pi);
    void bringToTop();
    void regenerate();
    void select(morvel3d::CutPlaneObject* cpo);
    void select(morvel3d::ClipBox* cb);
    void onActivatePlotItem();
    void onEditRange();
    void onDeletePlotItem();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void getItemClicked(QTreeWidgetItem* item, int column);
    void getItemSelectionChanged();
    void plotItemVisibleChange();
    void plotItemRangeChange();
    void legendVisibleChange(bool visible);
    void cutPlaneNameChanged(const QString& name, morvel3d::CutPlaneObject* cpo);
    void clipBoxNameChanged(const QString& name, morvel3d::ClipBox* cb);
    void setItemClicked(QTreeWidgetItem* wi, int);

private:
    void rebuild();
    void selectRow(const void* object);
    QTreeWidgetItem* addRow(int type, const QString& text, const void* object);
    QTreeWidgetItem* rowOf(const void* object) const;
    static quint64 objectOf(const QTreeWidgetItem* row);
    // The row's object while the page still holds it, else null.
    void* liveObject(const QTreeWidgetItem* row) const;
    PlotItem* itemOf(const QTreeWidgetItem* row) const;
    void showRangeIcon(QTreeWidgetItem* row, const PlotItem* item);

    QPointer<PlotPage> page_;
    QTreeWidgetItem* clickedRow_ = nullptr;
};

} // namespace morvel3d
