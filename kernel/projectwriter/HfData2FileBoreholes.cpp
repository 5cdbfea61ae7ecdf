// The page "boreholes": one numbered group per borehole, holding numbered
// groups of its segments (each with its clusters) and of its injection-rate
// rows, each container keeping its prototype first; item by item through
// the borehole, segment, cluster and row tables (project/PageSchemas.h).
// Values are written as the model holds them.

#include "projectwriter/HfData2File.h"

#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

using pagegroups::firstChildNamed;
using pagegroups::numberedCopy;
using pagegroups::setNamedItem;

} // namespace

// Copies the template's prototype groups once per record and fills the copies from the model's
// boreholes. writeBoreholesPage nests the work: a borehole copy receives one group per segment and
// one per injection rate, and writeClusterGroups adds the clusters of a single segment. Numbers
// start at 1, so the borehole at index 0 becomes number 1. A model without boreholes returns at
// once and leaves the page as the template has it, while a missing page or prototype ends the
// write with error_ set.
bool HfData2File::writeBoreholesPage() {
    const std::vector<HfBorehole>& boreholes = data_->boreholes;
    if (boreholes.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("boreholes"))) return false;
    const QDomElement prototype = firstChildNamed(properties, QStringLiteral("borehole"));
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'borehole'.");
        return false;
    }

    for (std::size_t n = 0; n < boreholes.size(); ++n) {
        const HfBorehole& b = boreholes[n];
        QDomElement copy = numberedCopy(prototype, QStringLiteral("borehole"), int(n) + 1);
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // Plain items are settled here by name; only a name the borehole table does not hold
            // goes on to the container tests below.
            if (setNamedItem(*this, e, schema::boreholeItems(), b)) continue;
            const QString name = e.attribute(QStringLiteral("name"));
            if (name == QLatin1String("segments")) {
                const QDomElement segProto = firstChildNamed(e, QStringLiteral("segment"));
                // Tested before the segments are counted, so a "segments" group without its
                // prototype fails even for a borehole that has no segments.
                if (segProto.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'borehole\\segment'.");
                    return false;
                }
                for (std::size_t m = 0; m < b.segments.size(); ++m) {
                    const Segment& s = b.segments[m];
                    QDomElement seg = numberedCopy(segProto, QStringLiteral("segment"), int(m) + 1);
                    // Stays null when the segment copy has no "clusters" group. For a segment
                    // without clusters that does no harm, since writeClusterGroups returns before
                    // it uses the node.
                    QDomElement clusters;
                    for (QDomElement i = seg.firstChildElement(); !i.isNull(); i = i.nextSiblingElement()) {
                        if (setNamedItem(*this, i, schema::boreholeSegmentItems(), s)) continue;
                        if (i.attribute(QStringLiteral("name")) == QLatin1String("clusters")) clusters = i;
                    }
                    e.appendChild(seg);
                    if (!writeClusterGroups(clusters, s)) return false;
                }
            } else if (name == QLatin1String("injection rates")) {
                const QDomElement rateProto = firstChildNamed(e, QStringLiteral("injection rate"));
                if (rateProto.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'borehole\\injection rate'.");
                    return false;
                }
                for (std::size_t k = 0; k < b.injectionRates.size(); ++k) {
                    const InjectionRate& r = b.injectionRates[k];
                    QDomElement row = numberedCopy(rateProto, QStringLiteral("injection rate"), int(k) + 1);
                    for (QDomElement i = row.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
                        setNamedItem(*this, i, schema::injectionRateItems(), r);
                    e.appendChild(row);
                }
            }
        }
        // The copy joins the page only once it is complete, so a failure inside it leaves just the
        // earlier boreholes in the document.
        properties.appendChild(copy);
    }
    return true;
}

bool HfData2File::writeClusterGroups(QDomNode clusters, const Segment& segment) {
    // This comes before the prototype lookup, so a template without a cluster prototype is
    // accepted as long as no segment has clusters.
    if (segment.clusters.empty()) return true;
    const QDomElement prototype = firstChildNamed(clusters, QStringLiteral("cluster"));
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Cluster'.");
        return false;
    }
    for (std::size_t c = 0; c < segment.clusters.size(); ++c) {
        const ClusterSpecification& s = segment.clusters[c];
        QDomElement copy = numberedCopy(prototype, QStringLiteral("cluster"), int(c) + 1);
        for (QDomElement i = copy.firstChildElement(); !i.isNull(); i = i.nextSiblingElement())
            setNamedItem(*this, i, schema::clusterItems(), s);
        clusters.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
