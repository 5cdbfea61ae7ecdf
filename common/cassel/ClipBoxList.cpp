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

ClipBoxList::ClipBoxList(QObject* parent) : QObject(parent) {}

ClipBoxList::~ClipBoxList() = default;

void ClipBoxList::addClipBox(ClipBox* box) {
    if (!box || boxes_.contains(box)) return;
    box->setParent(this);
    boxes_ << box;
    connect(box, &ClipBox::changed, this, [this, box] {
        emit clipBoxChanged(box);
        emit changed();
    });
    connect(box, &ClipBox::nameChanged, this, &ClipBoxList::nameChanged);
    connect(box, &QObject::destroyed, this, [this](QObject* o) { boxes_.removeAll(static_cast<ClipBox*>(o)); });
    emit clipBoxAdded(box);
    emit changed();
}

bool ClipBoxList::deleteClipBox(ClipBox* box) {
    if (!boxes_.removeAll(box)) return false;
    delete box;
    emit changed();
    return true;
}

void ClipBoxList::clear() {
    if (boxes_.isEmpty()) return;
    const QList<ClipBox*> boxes = boxes_;
    boxes_.clear();
    qDeleteAll(boxes);
    emit changed();
}

bool ClipBoxList::isVertexInside(const CPVertex& vertex) const {
    for (const ClipBox* b : boxes_)
        if (!b->isVertexInside(vertex)) return false;
    return true;
}

bool ClipBoxList::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        switch (parse.matchKeyword(QStringLiteral("box,clear"))) {
        case 1: {
            auto box = std::make_unique<ClipBox>();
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

QStringList ClipBoxList::getCommandSwitches() const {
    QStringList words;
    for (const ClipBox* b : boxes_)
        words << QStringLiteral("box") << b->getCommandSwitches();
    return words;
}

QStringList ClipBoxList::getHelp() const { return utility::getFileContents(QStringLiteral(":/doc/cmd_clipbox.txt")); }

void ClipBoxList::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("ClipBoxList"));
    stream << qint32(boxes_.size());
    for (const ClipBox* b : boxes_)
        b->save(stream);
}

void ClipBoxList::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("ClipBoxList"));
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > maximumBoxes)
        throw Exception("The list of clip boxes is damaged.");
    std::vector<std::unique_ptr<ClipBox>> read;
    for (qint32 i = 0; i < count; ++i) {
        auto box = std::make_unique<ClipBox>();
        box->restore(stream);
        read.push_back(std::move(box));
    }
    clear();
    for (auto& b : read)
        addClipBox(b.release());
}

void ClipBoxList::renderCaption(QPainter& painter, LegendBase* legend) {
    for (ClipBox* b : boxes_)
        b->renderCaption(painter, legend);
}

} // namespace morvel3d
