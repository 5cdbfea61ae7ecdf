#pragma once
// The prototypes of the kinds of cut a page offers, in the order they were
// added; new cuts are their clones. The newest registry is the global one.

#include <QList>
#include <QObject>

namespace morvel3d {

class CutPlaneObject;

class CutPlaneRegistry : public QObject {
    Q_OBJECT

public:
    static CutPlaneRegistry* global_;
    explicit CutPlaneRegistry(QObject* parent = nullptr);
    ~CutPlaneRegistry() override;

    // Takes the prototype (it becomes the registry's child); a kind whose
    // type name or keyword is registered already is refused (false) and
    // the prototype deleted.
    virtual bool add(CutPlaneObject* prototype);
    int size() const { return prototypes_.size(); }
    CutPlaneObject* get(int index) const { return prototypes_.value(index); }
    // The prototype of a type name or keyword (case-insensitive), or null.
    CutPlaneObject* find(const QString& name) const;

private:
    QList<CutPlaneObject*> prototypes_;
};

} // namespace morvel3d
