#pragma once
// What the user-defined vector and tensor items share: drawn in the
// range, the clip box and through the cut plane, shown under their type
// name; the colour-by mode, starting at colouring by a group slot, with the
// group slot and extra index it reads (from 1), the signals of those
// settings, the identifiers of the drawn elements and the label text an
// element is coloured by. Each item keeps its own modes (the group and
// extra modes are handed in) and its setters, which act on its display
// item.

#include "cassel/PlotItem.h"

#include <QString>
#include <QVector>

namespace morvel3d {

class IUDProperties;

class PlotItemUDColorBy : public PlotItem {
    Q_OBJECT

public:
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesRange() const override { return true; }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }

    int getColorBy() const { return colorBy_; }
    int getColorGroup() const { return colorGroup_; }
    int getColorExtra() const { return colorExtra_; }
    const QVector<quint64>& getIds() const { return ids_; }

signals:
    void colorByChanged(int colorBy);
    void colorGroupChanged(int slot);
    void colorExtraChanged(int index);
    void colorGroupActiveChanged(bool on);
    void colorExtraActiveChanged(bool on);

protected:
    PlotItemUDColorBy(QObject* parent, int groupMode, int extraMode);
    ~PlotItemUDColorBy() override;

    // The label of an element with properties p: "Uniform"; by group the
    // name of the group slot ("None" without one); by extra the extra's
    // text ("None" without one).
    QString labelText(const IUDProperties* p) const;

    const int groupMode_;
    const int extraMode_;
    int colorBy_;
    int colorGroup_ = 1;
    int colorExtra_ = 1;
    QVector<quint64> ids_;
};

} // namespace morvel3d
