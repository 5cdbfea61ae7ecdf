#pragma once
// The editor of one plot item's range, placed above the page's control
// panel. It edits the live range in place, so every change shows at once,
// and keeps a copy of the range as it was opened, which Cancel and Reset
// restore. While it is open its display target draws the range on the
// page (in place of the view while the range-specific plot is on). It
// deletes itself on OK, on Cancel and when the range goes.
//
// The editor of the selected element is let go of before the range
// removes or replaces any element, so it never outlives what it edits.

#include <QFrame>
#include <QPointer>
#include <QVariant>
#include <memory>

class QAction;
class QPushButton;
class QTabWidget;

namespace Ui {
class RangeDialog;
}

namespace morvel3d {

class AttributeWidgetContainer;
class DisplayTarget;
class DisplayTargetRange;
class GuiRange;
class GuiRangeElement;
class GuiRangeElementMenu;
class GuiRangeListMenu;
class IRangeElement;
class IView;
class RangeControl;
class RangeDialogHeader;

class RangeDialog : public QFrame {
    Q_OBJECT

public:
    RangeDialog(IView* view, GuiRange* range, const QVariant& rangePlotItemData, const QString& title,
                QWidget* parent = nullptr);
    ~RangeDialog() override;

    // Null once it is gone.
    DisplayTarget* getDisplayTarget() const;
    // Default values of geometric elements from what the view shows (the
    // shared switch of every range dialog), else from the whole model.
    static bool defaultFromView();
    static QAction* defaultFromViewAction() { return defaultFromViewAction_; }

    // The dialog's parts, for the plot module and the tests.
    RangeDialogHeader* header() const { return header_; }
    RangeControl* control() const { return control_; }
    QTabWidget* tabs() const;
    QWidget* attributesPage() const;
    AttributeWidgetContainer* attributes() const { return attributes_; }
    GuiRangeElementMenu* elementMenu() const { return elementMenu_; }
    GuiRangeListMenu* namedMenu() const { return namedMenu_; }
    QPushButton* defaultButton() const;
    QPushButton* resetButton() const;
    QAction* rangeSpecificAction() const { return rangeSpecificAction_; }
    GuiRangeElement* currentElement() const { return currentElement_; }
    bool isModified() const { return modified_; }

    // The panel it sits in stays as narrow as it was.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void regenerateRequired();
    void renderRequired();
    void deleteDisplayTarget(morvel3d::DisplayTarget* target);

private slots:
    void okSlot();
    void cancelSlot();
    void resetSlot();
    void abortSlot();
    void setUnion(bool on);
    void setElement(morvel3d::IRangeElement* element, int index);
    void selectedRangeElementChanged(morvel3d::IRangeElement* element);
    void addElement(const QString& name, const QString& info);
    void resetCurrentElement();
    void defaultCurrentElement();
    void saveNamedRange();
    void copyFromNamed(const QString& name);
    void suppressRegenerate(bool on);
    void rangeChanged();
    void exclusiveRenderChanged(bool on);

protected:
    void customEvent(QEvent* event) override;

private:
    void announceRangeChange();
    bool exclusive() const;
    // Detaches the editor of the current element from the view and frees it with its backup.
    void releaseElement();
    void dropElement();
    void clearAttributes();
    void calculateDefault();
    // The range as it was opened, announced once.
    void restore();

    std::unique_ptr<Ui::RangeDialog> ui_;
    QPointer<GuiRange> range_;
    GuiRange* backupRange_;
    RangeDialogHeader* header_ = nullptr;
    RangeControl* control_ = nullptr;
    AttributeWidgetContainer* attributes_ = nullptr;
    GuiRangeElementMenu* elementMenu_ = nullptr;
    GuiRangeElement* currentElement_ = nullptr;
    IRangeElement* elementBackup_ = nullptr;
    GuiRangeListMenu* namedMenu_ = nullptr;
    QPointer<DisplayTargetRange> displayTarget_;
    bool suppress_ = false;
    QAction* rangeSpecificAction_ = nullptr;
    bool modified_ = false;
    IView* view_;
    QVariant rangePlotItemData_;
    bool closing_ = false;
    bool restoring_ = false;

    static QAction* defaultFromViewAction_;
};

} // namespace morvel3d
