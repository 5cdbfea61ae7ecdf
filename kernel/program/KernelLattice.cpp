/*
 * Adapts the framework's program object to the engine. It echoes the given context as an input
 * line and keeps exceptions of the set-up from reaching the framework.
 */
#include "program/KernelLattice.h"

#include "morvel/IKernelOutput.h"

#include <exception>

namespace morvellattice {

KernelLattice* KernelLattice::global_ = nullptr;

KernelLattice::KernelLattice() { global_ = this; }

KernelLattice::~KernelLattice() { global_ = nullptr; }

morvel::InputLine KernelLattice::getInput(const morvel::InputContext& context) {
    morvel::InputLine line;
    line.source = context.source;
    line.text = context.text;
    return line;
}

bool KernelLattice::initialize(morvel::IKernelInput* input, morvel::IKernelOutput* output,
                               morvel::IPollster* pollster) {
    try {
        return KernelFull::initialize(input, output, pollster);
    } catch (const std::exception& e) {
        // Without an output the message is dropped. Registrations made before the exception stay
        // in place, since nothing here rolls them back.
        if (output) output->error(QString::fromUtf8(e.what()));
    } catch (...) {
        if (output) output->error(QStringLiteral("Unknown fatal error."));
    }
    return true;
}

} // namespace morvellattice
