#pragma once
// The information scan of a FracMan fracture file (".fab"), before any
// import: the declared fracture count ("No_Fractures = N"), the lines of the
// property section that can give an aperture or a stiffness, and the extent
// of the vertices of the first N fracture blocks. Lines are cut at white
// space, commas and semicolons; keywords are compared without regard to case.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QIODevice;

struct FracmanScan {
    // The file properties, in the order of the dialog's rows.
    enum Property { Aperture, Permeability, Thickness, Compressibility, NormalStiffness, ShearStiffness, Count };

    bool ok = false;
    QString error; // the failure's message
    bool countRead = false;
    bool fracturesReached = false; // the "BEGIN FRACTURE" line was found
    int32_t fractureCount = 0;
    std::array<int, Count> columns{{-1, -1, -1, -1, -1, -1}}; // line within the property section
    std::array<bool, Count> found{};                          // choice enabled
    std::array<bool, Count> checked{};                        // choice selected
    std::array<double, 3> minimum{};
    std::array<double, 3> maximum{};
};

// Told the fracture about to be read, every 1000 fractures.
using FracmanScanProgress = std::function<void(uint32_t)>;

// Scans device; fileName names it in messages. What was found before a
// failure stays in the result.
FracmanScan scanFracmanFile(QIODevice& device, const QString& fileName, const FracmanScanProgress& progress = {});
