/*
 * Turns an element's properties into the text it is coloured by, comparing the current mode with
 * the group and extra mode numbers that the subclass handed to the constructor.
 */
#include "brandol/PlotItemUDColorBy.h"

#include "vessik/IUDList.h"

namespace morvel3d {

PlotItemUDColorBy::PlotItemUDColorBy(QObject* parent, int groupMode, int extraMode)
    : PlotItem(parent, 0), groupMode_(groupMode), extraMode_(extraMode), colorBy_(groupMode) {}

PlotItemUDColorBy::~PlotItemUDColorBy() = default;

QString PlotItemUDColorBy::labelText(const IUDProperties* p) const {
    if (colorBy_ == groupMode_) {
        const QString text = p ? p->getGroupName(unsigned(colorGroup_)) : QString();
        return text.isEmpty() ? QStringLiteral("None") : text;
    }
    if (colorBy_ == extraMode_) {
        const IUDExtraValue* extra = p ? p->getExtra(unsigned(colorExtra_)) : nullptr;
        // Empty text is kept here, whereas an empty group name becomes "None".
        return extra ? extra->toText() : QStringLiteral("None");
    }
    return QStringLiteral("Uniform");
}

} // namespace morvel3d
