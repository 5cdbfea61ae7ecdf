#pragma once
// Where a restored spring finds the loaded spring-model plug-in of a name.
// The lattice facade, which holds the loaded models, installs the lookup;
// until then (and after it is removed) no model is found.

class QString;

namespace morvellattice {

class ISpringModel;

class SpringModelLookup {
public:
    // The loaded model of that name, or null.
    using Function = ISpringModel* (*)(const QString& name);

    // Installs the lookup; null removes it.
    static void install(Function lookup);
    // The model of that name, null when none is loaded or no lookup is installed.
    static ISpringModel* find(const QString& name);
};

} // namespace morvellattice
