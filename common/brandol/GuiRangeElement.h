#pragma once
// The GUI editor of one kernel range element: its controls, icon, default
// values and colouring of a range plot item. Prototypes of kinds that need
// more (registered by the element's name) derive from it and override
// create; an element without one is edited by this generic editor, which
// shows the element's name, offers no default values, draws nothing and
// colours every object alike (colour title: the element's name).
//
// The editor does not own the element; it belongs to the range.

#include "cassel/IRenderFilter.h"
#include "cassel/InteractiveTarget.h"

#include <QIcon>
#include <QList>
#include <QObject>

class QWidget;

namespace morvel {
class IProgram;
}

namespace morvel3d {

class IRangeElement;
class IView;

class GuiRangeElement : public QObject, public InteractiveTarget, public IRenderFilter {
    Q_OBJECT

public:
    GuiRangeElement(IRangeElement* element, QObject* parent);
    ~GuiRangeElement() override;

    IRangeElement* getElement() const { return element_; }
    // The type code of the range the element belongs to.
    quint32 getRangeType() const { return rangeType_; }
    void setRangeType(quint32 type) { rangeType_ = type; }
    // A new editor of this kind for element, a child of parent.
    virtual GuiRangeElement* create(IRangeElement* element, QObject* parent) const;
    // Puts the editor's controls into parent (into its layout when it has
    // one).
    virtual void addControls(QWidget* parent);
    // ":/Icons/addtorange.png" unless the kind has its own.
    virtual QIcon getIcon() const;
    // The element's kind; empty without an element.
    virtual QString getName() const;
    virtual bool usesDefaultButton() const { return false; }
    // Sets the element's default values from the model (or from what the
    // view shows when fromView); program may be null.
    virtual void calculateDefault(IView* view, morvel::IProgram* program, bool fromView);
    // The kernel notice types after which the colouring changes.
    virtual QList<quint32> getInterestedIn() const { return {}; }
    // Puts backup's values into the element and announces the change.
    virtual void copy(const IRangeElement* backup);

    QString getColorTitle() const override { return getName(); }
    QString getColorLabel(const PickObject&) const override { return QString(); }

signals:
    // The element's values changed.
    void elementModified();
    // Around changes that only need the page redrawn (true, then false).
    void suppressRegenerate(bool on);
    // The range's members changed: the plot item must be rebuilt.
    void regenerateRequired();

private:
    IRangeElement* element_;
    quint32 rangeType_ = 0;
};

} // namespace morvel3d
