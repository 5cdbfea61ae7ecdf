// Diversion balls dropped into the wells: ILattice slot 29.

#include "assembly/Global.h"
#include "assembly/Lattice.h"

#include <exception>

namespace morvellattice {

bool Lattice::applyPluggingBalls(int balls, QStringList& lines) {
    lines.clear();
    const Global* model = Global::instance();
    // Without a current model the balls are placed by injection rate, as in the regular regime.
    const bool simplified = model && model->run().simplifiedRegime != 0;
    QString error;
    bool done = false;
    try {
        if (simplified) {
            lines << QStringLiteral("Plugging balls - simplified toughness dominated regime (base on cluster "
                                    "incremental volume)");
            done = plugByIncrementalVolume(balls, error);
        } else {
            lines << QStringLiteral("Plugging balls - regular fluid regime (base on cluster injection rate)");
            done = plugByInjectionRate(balls, error);
        }
    } catch (const std::exception& e) {
        // An exception's text takes the same way out as an error set by the plugging call, after
        // the title line already in lines.
        error = QString::fromUtf8(e.what());
        done = false;
    }
    // The error text, not done, decides whether the clusters are reported, so a call that returns
    // false without a message still gets its report.
    if (!error.isEmpty())
        lines << error;
    else
        reportClusterPlugging(lines);
    return done;
}

} // namespace morvellattice
