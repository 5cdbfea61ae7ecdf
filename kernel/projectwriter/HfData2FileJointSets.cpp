// The five joint-set pages and the groups of statistical sets with their
// single joints. Items are written through the joint-set tables
// (project/JointSetSchemas.h), as the set holds them, in the model's unit
// system; the distributions of a statistical set through their list there.
#include "projectwriter/HfData2File.h"

#include "project/JointSetSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

namespace morvellattice {

namespace {

// The stem and a number counted from one make the name: "Joint Set" with 3 gives "Joint Set 3".
// Serves both the set groups and the single joints nested in them.
QDomElement namedCopy(const QDomNode& prototype, const QString& stem, int number) {
    QDomElement copy = prototype.cloneNode(true).toElement();
    copy.removeAttribute(QStringLiteral("name"));
    copy.removeAttribute(QStringLiteral("prototype"));
    copy.setAttribute(QStringLiteral("name"), QStringLiteral("%1 %2").arg(stem).arg(number));
    return copy;
}

// Fills a copy that already sits detached from the page; only direct children are matched against
// the table, so items nested deeper are not reached.
void writeSingleJoint(HfData2File& w, QDomElement group, const JointSetStat& j) {
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        pagegroups::setNamedItem(w, e, schema::singleJointItems(), j);
}

// Looks at the very first node, not the first element, so a comment placed ahead of the prototype
// makes the check fail. This matches writeJointSetsPage, which passes firstChild() on as the
// prototype without testing it again.
bool firstChildNamed(const QDomNode& properties, const QString& name) {
    const QDomNode first = properties.firstChild();
    return first.isElement() && first.toElement().attribute(QStringLiteral("name")) == name;
}

} // namespace

// A model without joint sets succeeds at once and leaves all five pages untouched, so the template
// need not even contain them in that case.
bool HfData2File::writeJointSetsPage() {
    if (data_->jointSets.empty()) return true;
    QDomNode stat, dfn, fracman, dxf, rect;
    // All five pages are required as soon as there is one set of any kind. The search stops at the
    // first page not found.
    if (!findPageProperties(stat, QStringLiteral("jointsets")) ||
        !findPageProperties(dfn, QStringLiteral("DFN Joint Sets")) ||
        !findPageProperties(fracman, QStringLiteral("fracman joint sets")) ||
        !findPageProperties(dxf, QStringLiteral("DXF Joint Sets")) ||
        !findPageProperties(rect, QStringLiteral("rectangular joint sets")))
        return false;
    // The entries refer to the five local nodes above, so the table must not outlive them. It
    // pairs the name each page's first node must have with the text shown when it does not.
    const struct {
        const QDomNode& properties;
        const char* prototype;
        const char* message;
    } checks[] = {
        {stat, "Joint Set", "jointsets"},
        {dfn, "DFN Joint Set", "DFN joint sets"},
        {fracman, "fracman joint set", "Fracman joint sets"},
        {rect, "rectangular joint set", "Rectangular joint sets"},
        {dxf, "DXF Joint Set", "DXF joint sets"},
    };
    // Every prototype is checked before the first group is written, so a bad template is reported
    // with no joint set added yet.
    for (const auto& c : checks) {
        if (!firstChildNamed(c.properties, QLatin1String(c.prototype))) {
            error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from '%1'")
                         .arg(QLatin1String(c.message));
            return false;
        }
    }
    // DFN, FracMan and rectangular sets are numbered within their own kind, whereas i is the
    // position in the whole list. For the list statistical, DFN, statistical the names are "Joint
    // Set 1", "DFN Joint Set 1" and "Joint Set 3".
    int dfnCount = 0;
    int fracmanCount = 0;
    int rectCount = 0;
    int i = 0;
    for (const JointSet* set : data_->jointSets) {
        // The first cast that succeeds decides the page. A null entry, or a set of none of these
        // classes, fails every cast and is passed over without an error, though it still advances
        // i.
        if (const auto* s = dynamic_cast<const JointSetStat*>(set))
            writeJointSetGroup(*s, stat.firstChild(), stat, i);
        else if (const auto* d = dynamic_cast<const JointSetDFN*>(set))
            writeDfnJointSetGroup(*d, dfn.firstChild(), dfn, dfnCount++);
        else if (const auto* f = dynamic_cast<const JointSetFracman*>(set))
            writeFracmanJointSetGroup(*f, fracman.firstChild(), fracman, fracmanCount++);
        else if (const auto* r = dynamic_cast<const JointSetRect*>(set))
            writeRectJointSetGroup(*r, rect.firstChild(), rect, rectCount++);
        else if (const auto* x = dynamic_cast<const JointSetDXF*>(set))
            writeDxfJointSetGroup(*x, dxf.firstChild(), dxf, i);
        ++i;
    }
    return true;
}

// One pass over the copy fills the set's own items and distributions and remembers the
// single-joint prototype. The joints are inserted only afterwards, so the pass does not run over
// the groups it adds.
void HfData2File::writeJointSetGroup(const JointSetStat& set, QDomNode prototype, QDomNode properties, int index) {
    QDomElement group = namedCopy(prototype, QStringLiteral("Joint Set"), index + 1);
    QDomElement singlePrototype;
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute(QStringLiteral("name"));
        if (pagegroups::setNamedItem(*this, e, schema::statJointSetItems(), set)) continue;
        if (const schema::StatDistributionItem* d = schema::statDistributionItems().find(name))
            setItemDistribution(e, d->shown(set));
        else if (name == QLatin1String("optional")) {
            // These distributions sit one level deeper, inside "optional", and have a table of
            // their own; names it does not know are left alone.
            for (QDomElement o = e.firstChildElement(); !o.isNull(); o = o.nextSiblingElement())
                if (const schema::StatDistributionItem* d =
                        schema::optionalDistributionItems().find(o.attribute(QStringLiteral("name"))))
                    setItemDistribution(o, d->shown(set));
        } else if (name == QLatin1String("single joint") && singlePrototype.isNull())
            singlePrototype = e;
    }
    // Single joints follow their prototype in ascending order, so a save and
    // load keeps their order.
    if (!singlePrototype.isNull()) {
        // The insertion point moves on to the copy just added. With two joints the order is
        // prototype, "single joint 1", "single joint 2"; inserting each one directly after the
        // prototype would reverse them. The prototype itself stays in the group.
        QDomNode after = singlePrototype;
        int k = 0;
        for (const JointSetStat& joint : set.singleJoints) {
            QDomElement copy = namedCopy(singlePrototype, QStringLiteral("single joint"), ++k);
            writeSingleJoint(*this, copy, joint);
            after = group.insertAfter(copy, after);
        }
    }
    properties.appendChild(group);
}

} // namespace morvellattice
