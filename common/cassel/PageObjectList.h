#pragma once
// The base of a page's lists of cuts and clip boxes: the objects in the
// order they were added, owned by the list (children of it); an object
// destroyed elsewhere leaves the list. The lists give their own names to
// adding, getting and deleting and announce their changes; the base keeps
// the objects, draws their legend lines and reads a saved list whole or
// not at all.

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class QPainter;

namespace morvel3d {

class LegendBase;

template <class T> class PageObjectList : public QObject {
public:
    using QObject::QObject;

    int size() const { return items_.size(); }
    // The captions of every object; true when there was any.
    bool renderCaption(QPainter& painter, LegendBase* legend) {
        for (T* item : items_)
            item->renderCaption(painter, legend);
        return !items_.isEmpty();
    }

protected:
    // Takes item as a child; false for null or one already held.
    bool take(T* item) {
        if (!item || items_.contains(item)) return false;
        item->setParent(this);
        items_ << item;
        connect(item, &QObject::destroyed, this, [this](QObject* o) { items_.removeAll(static_cast<T*>(o)); });
        return true;
    }
    // Deletes item; false when it is not held.
    bool remove(T* item) {
        if (!items_.removeAll(item)) return false;
        delete item;
        return true;
    }
    // Deletes every item; false when there was none.
    bool removeAll() {
        if (items_.isEmpty()) return false;
        const QList<T*> items = items_;
        items_.clear();
        qDeleteAll(items);
        return true;
    }
    T* at(int index) const { return items_.value(index); }
    const QList<T*>& items() const { return items_; }

    // The count (at most maximum, else Exception with damaged), then that
    // many objects each made by read (which throws on a bad one); nothing
    // is replaced unless all of them read.
    template <class Read>
    std::vector<std::unique_ptr<T>> readAll(QDataStream& stream, qint32 maximum, const char* damaged, Read read) {
        qint32 count = 0;
        stream >> count;
        if (stream.status() != QDataStream::Ok || count < 0 || count > maximum) throw Exception(damaged);
        std::vector<std::unique_ptr<T>> read_;
        for (qint32 i = 0; i < count; ++i)
            read_.push_back(read());
        return read_;
    }

private:
    QList<T*> items_;
};

} // namespace morvel3d
