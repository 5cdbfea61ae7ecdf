#pragma once
// A spring-model plug-in, loaded by name. A spring that uses one keeps a
// per-spring state block that the model creates for each new spring and
// releases when the spring is destroyed; the spring never looks inside it.
// Declared here: the operations the spring itself needs, and what a plot
// reads of the springs that use the model.

#include <cstdint>
#include <limits>
#include <vector>

class QVariant;

namespace morvellattice {

class Archive;
class Global;
struct LatticeMaterial;
struct SpringWorkRecord;

class ISpringModel {
public:
    virtual ~ISpringModel() = default;
    // Zero-terminated name by which the model is registered and chosen.
    virtual const char* name() const = 0;
    // A new per-spring state block.
    virtual void* createSpringState() = 0;
    // Size of a per-spring state block in bytes.
    virtual int32_t springStateSize() const = 0;
    virtual void releaseSpringState(void* state) = 0;
    // Sets model property index (1-based) to value (a double, or another
    // kind the model understands); a model without such property ignores it.
    // Called once per property when a model is built, before any spring.
    virtual void setProperty(int index, const QVariant& value) {
        (void)index;
        (void)value;
    }
    // Saves or restores the model's own state at its place in the lattice
    // section, through the archive's primitives or its raw stream sides;
    // a model without such state keeps the default, which does nothing.
    virtual void archive(Archive& ar) { (void)ar; }
    // Called by the spring preparation of every force pass for a spring of
    // this model, with its end nodes set in the record; the default leaves
    // the record alone.
    virtual void prepareSpring(SpringWorkRecord& record, bool spin, const Global& model,
                               const std::vector<LatticeMaterial>& latticeMaterials) {
        (void)record;
        (void)spin;
        (void)model;
        (void)latticeMaterials;
    }
    // Failure test of the plain spring law for an intact spring of this
    // model that may fail (record prepared, normal force of this step set);
    // true breaks the spring. The default is the built-in tensile test.
    virtual bool failsInTension(const SpringWorkRecord& record) const;
    // What a plot shows of the model's springs: the names of the properties
    // a spring's state block holds, separated by commas, in the order of
    // their numbers (from 1); none by default.
    virtual const char* propertyNames() const { return ""; }
    // Property number (from 1) of a spring's state block; not a number for
    // a number the model does not have (the default).
    virtual double propertyValue(const void* springState, int number) const {
        (void)springState;
        (void)number;
        return std::numeric_limits<double>::quiet_NaN();
    }
};

} // namespace morvellattice
