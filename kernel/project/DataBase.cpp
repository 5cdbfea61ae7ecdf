/*
 * Walks one parsed tree through a cursor that is a stack of node pointers from the root to the
 * current node. Entering pushes, leaving pops, and the text getters read the top. The root entry
 * is never popped for good, so the top can be read without a check.
 */
#include "project/DataBase.h"

#include "project/ItemValue.h"

namespace morvellattice {

namespace {

// The nodes from node down to target (both included); false when target
// is not in node's subtree.
bool pathTo(const Data& node, const Data* target, QVector<const Data*>& path) {
    // Depth-first search by address, so a copy of a node is not found. A branch that fails takes
    // its own node off again, leaving only the ancestors.
    path.append(&node);
    if (&node == target) return true;
    for (const Data& c : node.children)
        if (pathTo(c, target, path)) return true;
    path.removeLast();
    return false;
}

} // namespace

DataBase::DataBase(QObject* parent) : QObject(parent) { cursor.append(&root); }

DataBase::~DataBase() = default;

void DataBase::reset() {
    cursor.clear();
    cursor.append(&root);
}

bool DataBase::enter(const QString& n) {
    Data* c = cursor.last()->child(n);
    if (!c) return false;
    cursor.append(c);
    return true;
}

bool DataBase::leave() {
    if (cursor.size() < 2) return false;
    cursor.removeLast();
    return true;
}

// Siblings of every name and type count, attributes included. After the last one the cursor wraps
// to the first and the result is false: from C in A, B, C it lands on A.
bool DataBase::next() {
    if (cursor.size() < 2) return false;
    Data* current = cursor.takeLast();
    Data* parent = cursor.last();
    // Const access: finding the position must not detach the children.
    const QVector<Data>& siblings = parent->children;
    int i = 0;
    while (i < siblings.size() && &siblings.at(i) != current)
        ++i;
    if (i == siblings.size()) {
        cursor.append(current);
        return false;
    }
    const bool more = i + 1 < siblings.size();
    cursor.append(&parent->children[more ? i + 1 : 0]);
    return more;
}

// Looks only at direct children and does not move the cursor; on a miss both outputs keep their
// contents.
bool DataBase::find(const QString& n, QString& v, QString& t) {
    const Data* c = cursor.last()->child(n);
    if (!c) return false;
    v = c->value;
    t = KW::type(c->type);
    return true;
}

void DataBase::value(QString& out) { out = cursor.last()->value; }

void DataBase::name(QString& out) { out = cursor.last()->name; }

void DataBase::type(QString& out) { out = KW::type(cursor.last()->type); }

QString DataBase::refusalText(const item::ValueError& error) const {
    QVector<const Data*> path;
    if (!pathTo(root, error.item(), path)) return error.describe(QString(), QString());
    // A page of the model node "data", else a table (or a merge file's
    // group) at the root.
    int pageAt = path.size() > 2 && path[1]->type == KW::Model ? 2 : 1;
    const QString page = pageAt < path.size() - 1 ? path[pageAt]->name : QString();
    QString record;
    // Searches upwards from the item's parent, so the innermost group with a name wins. For root,
    // data, page, group, item the page index is 2 and only index 3 is tested.
    for (int i = path.size() - 2; i > pageAt && record.isEmpty(); --i)
        if (path[i]->type == KW::Group) record = path[i]->name;
    return error.describe(page, record);
}

void DataBase::resetDataBase() {
    // Clearing destroys the nodes the cursor may point to, so the reset has to follow before any
    // cursor call.
    root.clear();
    reset();
}

void DataBase::addDistribution(Data* node, const QString& n, const QString& key,
                               const QHash<QString, QString>& entries) {
    if (!node) return;
    node->addChild(n, KW::Double, entries.value(key));
    node->addChild(QStringLiteral("std deviation"), KW::Double, entries.value(key + QStringLiteral("_stddev")));
    // Taken after the last addition to node, since a further sibling could invalidate this
    // pointer.
    Data* list =
        node->addChild(QStringLiteral("distribution"), KW::List, entries.value(key + QStringLiteral("_distrib")));
    list->addChild(KW::type(KW::Table), KW::Attribute, QStringLiteral("distribution"));
}

} // namespace morvellattice
