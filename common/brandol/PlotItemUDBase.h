#pragma once
// What the user-defined scalar and disk items share: a size mode, a colour
// mode choosing between colouring through labels (index mode: uniform,
// by value, by a group slot or by an extra) and by a continuous value
// (contour mode: by value or by an extra), and the extra indices and group
// slot of each (from 1; the kernel is handed them less 1). The words of
// value and magnitude come from the subclass.
//
// Command words: "sizeby value|extra n|uniform", "colorby uniform|value|
// group n|extra n" (the label list cleared even when the mode stays),
// "contourby value|extra n" (which turns contour mode on). The setters
// clamp the indices and slot to 1 and up, announce only changes and ask
// for a new drawing.

#include "cassel/AttList.h"
#include "cassel/PlotItem.h"

namespace morvel3d {

class IUDProperties;

class PlotItemUDBase : public PlotItem {
    Q_OBJECT

public:
    enum { IndexMode = 0, ContourMode = 1 };
    enum { SizeByValue = 0, SizeByExtra = 1, SizeUniform = 2 };
    enum { ColorUniform = 0, ColorByValue = 1, ColorByGroup = 2, ColorByExtra = 3 };
    enum { ContourByValue = 0, ContourByExtra = 1 };

    explicit PlotItemUDBase(QObject* parent = nullptr);
    ~PlotItemUDBase() override;

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    AWList addControls(QWidget* parent) override;
    bool usesRange() const override { return true; }
    bool usesClipBox() const override { return true; }

    int getSizeBy() const { return sizeBy_; }
    int getColorBy() const { return colorBy_; }
    int getContourBy() const { return contourBy_; }
    int getColorMode() const { return colorMode_; }
    int getSizeExtra() const { return sizeExtra_; }
    int getColorExtra() const { return colorExtra_; }
    int getColorGroup() const { return colorGroup_; }
    int getContourExtra() const { return contourExtra_; }
    // The label list the display item colours by.
    virtual AttList* labels() = 0;

public slots:
    void setSizeBy(int sizeBy);
    void setSizeExtra(int index);
    void setColorBy(int colorBy);
    void setColorGroup(int slot);
    void setColorExtra(int index);
    void setColorMode(int mode);
    void setContourBy(int contourBy);
    void setContourExtra(int index);
    void setIndexColorMode(bool on);
    void setContourColorMode(bool on);

signals:
    void sizeByChanged(int sizeBy);
    void colorByChanged(int colorBy);
    void contourByChanged(int contourBy);
    void indexColorModeChanged(bool on);
    void contourColorModeChanged(bool on);
    void colorModeChanged(int mode);
    void sizeExtraChanged(int index);
    void colorExtraChanged(int index);
    void colorGroupChanged(int slot);
    void contourExtraChanged(int index);
    void sizeExtraEnabledChanged(bool on);
    void colorExtraEnabledChanged(bool on);
    void colorGroupEnabledChanged(bool on);
    void contourExtraEnabledChanged(bool on);

protected:
    // "value" or "magnitude", "Value" or "Magnitude".
    virtual QString valueWord() const = 0;
    virtual QString valueName() const = 0;
    // The display item's colouring for the colour mode.
    virtual void applyColorMode() = 0;
    // The display item's and its attributes' own words and switches.
    virtual bool modifyDisplay(morvel::IParse& parse) = 0;
    virtual QStringList displaySwitches() const = 0;
    // The controls after the item's own panels, before the base's.
    virtual AWList extraControls(QWidget*) { return AWList(); }
    void saveSettings(QDataStream& stream) const;
    void restoreSettings(QDataStream& stream);
    // The number of an extra at index (from 1): 0 when missing or no number.
    static double extraNumber(const IUDProperties* p, int index);
    // The label of a text, made when missing.
    int labelOf(const IUDProperties* p, const QString& valueText);

private:
    int sizeBy_ = SizeByValue;
    int colorBy_ = ColorUniform;
    int contourBy_ = ContourByValue;
    int colorMode_ = IndexMode;
    int sizeExtra_ = 1;
    int colorExtra_ = 1;
    int colorGroup_ = 1;
    int contourExtra_ = 1;

protected:
    // the disk item starts colouring by group
    void startColorBy(int colorBy) { colorBy_ = colorBy; }
};

} // namespace morvel3d
