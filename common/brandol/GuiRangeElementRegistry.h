#pragma once
// The one table of GUI editors of range elements by the element's name. A
// prototype (a GuiRangeElement of a kind that needs more than the generic
// editor) becomes a child of the registry; an element whose name has no
// prototype is edited by the generic GuiRangeElement. The main window
// makes the one registry; its constructor makes it global_.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

namespace morvel3d {

class GuiRangeElement;
class IRangeElement;

class GuiRangeElementRegistry : public QObject {
    Q_OBJECT

public:
    static GuiRangeElementRegistry* global_;

    explicit GuiRangeElementRegistry(QObject* parent = nullptr);
    ~GuiRangeElementRegistry() override;

    // Keeps prototype under name, replacing an earlier one (which stays a
    // child); null is ignored.
    void registerElement(QObject* prototype, const QString& name);
    // The prototype under name, or null.
    QObject* find(const QString& name) const;
    // The editor of element, a child of parent: made by the prototype of
    // the element's name (null when the prototype gives none), else the
    // generic one; null for a null element.
    GuiRangeElement* createGuiRangeElement(IRangeElement* element, QObject* parent) const;

private:
    QMap<QString, QPointer<QObject>> prototypes_;
};

} // namespace morvel3d
