#pragma once
// Properties of a display that a user edits: the base of a page's display
// properties and of the properties all pages share. copy takes every value
// of another object of the same class and signals what changed; addControls
// puts attribute widgets that edit the object into a panel.

#include <QObject>

class QWidget;

namespace morvel3d {

class DisplayProperties : public QObject {
    Q_OBJECT

public:
    explicit DisplayProperties(QObject* parent = nullptr);
    ~DisplayProperties() override;

    virtual void copy(const DisplayProperties* other) = 0;
    virtual void addControls(QWidget* parent, bool full) = 0;

signals:
    void changed();
};

// The properties every display shares; the one object that is not a
// working copy is global_.
class GlobalDisplayProperties : public DisplayProperties {
    Q_OBJECT

public:
    static GlobalDisplayProperties* global_;
    GlobalDisplayProperties(QObject* parent, bool isWorkingCopy);
    ~GlobalDisplayProperties() override;
};

} // namespace morvel3d
