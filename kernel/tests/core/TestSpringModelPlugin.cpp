// A spring-model plug-in for the loader tests, built three ways:
// PLUGIN_KIND 0 a working model, 1 an entry whose factory creates nothing,
// 2 a file without an entry.

#include "core/DynamicLoader.h"
#include "core/ISpringModel.h"

#include <QVariant>

namespace {

class SoftModel : public morvellattice::ISpringModel {
public:
    const char* name() const override { return "Test Soft Model"; }
    void* createSpringState() override { return new double(0.0); }
    int32_t springStateSize() const override { return sizeof(double); }
    void releaseSpringState(void* state) override { delete static_cast<double*>(state); }
    void setProperty(int index, const QVariant& value) override {
        if (index >= 1 && index <= 5) properties[index - 1] = value.toDouble();
    }
    double properties[5] = {};
};

[[maybe_unused]] void* create(int build, const char*) {
    static SoftModel model;
    return PLUGIN_KIND == 0 && build >= 0 ? &model : nullptr;
}

} // namespace

#if PLUGIN_KIND != 2
DRAVO_PLUGIN_ENTRY dravo_plugin_entry = {dynamic::entryMagic, "smodel", 9, &create};
#endif
