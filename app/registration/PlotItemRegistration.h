#pragma once
// What the main window registers while its user interface is set up: the
// two contour colour ramps (rainbow first), one prototype of every plot
// item the program offers in a fixed order, each with an empty name and a
// default entry, and the two measure tools of the plot pages.
//
// The list names every class the program offers; a class not built yet has
// no maker, is passed over and is reported by missingClasses.

#include <QStringList>

#include <vector>

namespace morvel3d {
class PlotItem;
class PlotItemRegistry;
class PlotModule;
} // namespace morvel3d

class PlotItemRegistration {
public:
    struct Row {
        const char* className;
        int type;                              // the constructor's type argument, 0 where it takes none
        morvel3d::PlotItem* (*make)(int type); // null while the class is not built
    };

    // The registrations in order.
    static const std::vector<Row>& rows();
    // The classes of the list without a maker, once each, in list order.
    static QStringList missingClasses();

    static void registerColorRamps();
    // Registers a new prototype of each built row with the registry, in
    // order; returns how many it took.
    static int registerPrototypes(morvel3d::PlotItemRegistry& registry);
    static void addMeasureTools(morvel3d::PlotModule& module);

    // The start-up call: the ramps, the prototypes with the global registry
    // and the tools with the global plot module (each where it exists), and
    // one log line naming the classes not built yet. Returns those names.
    static QStringList registerAll();
};
