#pragma once
// The catalogue of history kinds the history dialog offers: each kind's
// button, the type codes a record of that kind carries, its option family
// and whether the model may hold one history of it only.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace historykinds {

// Which further settings a kind uses besides its name and reference point.
enum class Family { Component, Stress, Cluster, Stage, StimulatedArea, FractureArea, ModelWide };

struct Kind {
    const char* button;
    // The code by component X, Y, Z, Magnitude for the component kinds (0:
    // none); the only code, in front, for every other kind (the stress
    // kind's first entry).
    std::array<int32_t, 4> codes;
    Family family;
    bool single;
};

constexpr int kindCount = 53;
// In the order the dialog's buttons stand.
const std::array<Kind, kindCount>& kinds();
// The stress kind's ten components; entry i gives code 68 + i.
const QStringList& stressComponents();

// The code of a kind: for the component kinds by the component (0 X ... 3
// Magnitude), for the stress kind by the component's text; 0 when none.
int32_t code(const Kind& kind, int component, const QString& stressComponent);
// The kind of a code, null for a code without a button; component gets the
// component (0 to 3) or the stress entry (0 to 9), 0 for the other kinds.
const Kind* kindOf(int32_t code, int* component = nullptr);
// The model may hold one history of this code only.
bool singleInstance(int32_t code);

} // namespace historykinds
