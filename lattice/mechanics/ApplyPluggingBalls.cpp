// Diversion balls dropped into the wells: ILattice slot 29.

#include "mechanics/ClusterPlugging.h"

#include <exception>

namespace morvellattice {

// Runs one of two ways of plugging clusters, chosen by the regime flag, and turns the outcome into
// text. The heading goes in first, then either the error or the cluster report. A standard
// exception from the plugging becomes the error text and a false result instead of reaching the
// caller.
bool ClusterPlugging::applyPluggingBalls(const PluggingParts& parts, int balls, QStringList& lines) const {
    lines.clear();
    const bool simplified = parts.simplifiedRegime;
    QString error;
    bool done = false;
    try {
        if (simplified) {
            lines << QStringLiteral("Plugging balls - simplified toughness dominated regime (base on cluster "
                                    "incremental volume)");
            done = plugByIncrementalVolume(parts, balls, error);
        } else {
            lines << QStringLiteral("Plugging balls - regular fluid regime (base on cluster injection rate)");
            done = plugByInjectionRate(parts, balls, error);
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        done = false;
    }
    // The text decides what is listed, not the result: a false result with no error text still
    // gets the cluster report.
    if (!error.isEmpty())
        lines << error;
    else
        reportClusterPlugging(parts, lines);
    return done;
}

} // namespace morvellattice
