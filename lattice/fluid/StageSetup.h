#pragma once
// The model's stage set-up state: which stage is being pumped. The stage
// table and the pumping state join it with the fluid network.

#include <QString>

namespace morvellattice {

struct StageSetup {
    // Name of the pumped stage; the placeholder (trailing blank included)
    // matches no stage key.
    QString activeStageName = QStringLiteral("there_is_no_active_stage ");
};

} // namespace morvellattice
