#include "project/ItemValue.h"

namespace morvellattice {
namespace item {

double number(const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

int integer(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

bool flag(const QString& text) { return text == QLatin1String(KW::yes()); }

} // namespace item
} // namespace morvellattice
