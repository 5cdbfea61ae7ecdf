/*
 * Owns a page's clip boxes, tests points against all of them and passes their signals on. Boxes
 * enter through addClipBox, whether they come from a command, a restored block or a caller, and
 * that is where they are connected to the list.
 */
#include "cassel/ClipBoxList.h"

#include "cassel/ClipBox.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "morvel/IParse.h"

#include <QDataStream>

#include <memory>
#include <vector>

namespace morvel3d {

namespace {
// Boxes read from a block are a page's at most.
constexpr qint32 maximumBoxes = 1000;
} // namespace

ClipBoxList::ClipBoxList(QObject* parent) : PageObjectList(parent) {}

ClipBoxList::~ClipBoxList() = default;

void ClipBoxList::addClipBox(ClipBox* box) {
    // A refused box must not reach the connections below, or one already held would report each
    // change twice.
    if (!take(box)) return;
    connect(box, &ClipBox::changed, this, [this, box] {
        emit clipBoxChanged(box);
        emit changed();
    });
    connect(box, &ClipBox::nameChanged, this, &ClipBoxList::nameChanged);
    emit clipBoxAdded(box);
    emit changed();
}

bool ClipBoxList::deleteClipBox(ClipBox* box) {
    if (!remove(box)) return false;
    emit changed();
    return true;
}

void ClipBoxList::clear() {
    if (removeAll()) emit changed();
}

// The first box that excludes the point decides; an empty list holds every point.
bool ClipBoxList::isVertexInside(const CPVertex& vertex) const {
    for (const ClipBox* b : items())
        if (!b->isVertexInside(vertex)) return false;
    return true;
}

bool ClipBoxList::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        switch (parse.matchKeyword(QStringLiteral("box,clear"))) {
        case 1: {
            auto box = std::make_unique<ClipBox>();
            // Reads until a call finds no box keyword. The box joins the list only afterwards, so
            // clipBoxAdded announces it complete, and the unique_ptr frees it if parsing throws.
            while (box->modify(parse)) {
            }
            addClipBox(box.release());
            break;
        }
        case 2:
            clear();
            break;
        default:
            return any;
        }
        any = true;
    }
}

// There is no leading "clear", so replaying these words adds to the boxes already present.
QStringList ClipBoxList::getCommandSwitches() const {
    QStringList words;
    for (const ClipBox* b : items())
        words << QStringLiteral("box") << b->getCommandSwitches();
    return words;
}

QStringList ClipBoxList::getHelp() const { return utility::getFileContents(QStringLiteral(":/doc/cmd_clipbox.txt")); }

void ClipBoxList::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("ClipBoxList"));
    stream << qint32(size());
    for (const ClipBox* b : items())
        b->save(stream);
}

void ClipBoxList::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("ClipBoxList"));
    // All boxes are read before clear runs, so an exception while reading leaves the present boxes
    // in place.
    auto read = readAll(stream, maximumBoxes, "The list of clip boxes is damaged.", [&stream] {
        auto box = std::make_unique<ClipBox>();
        box->restore(stream);
        return box;
    });
    clear();
    for (auto& b : read)
        addClipBox(b.release());
}

} // namespace morvel3d
