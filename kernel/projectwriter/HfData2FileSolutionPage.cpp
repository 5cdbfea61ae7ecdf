// The page "Solution": solver and run settings, written as the model holds
// them in the unit system that "use field units" records, item by item
// through the page's table (project/PageSchemas.h). Items the table does
// not name, and the switches it leaves to the template ("j-i mode
// active", "acoustic emission active", "remove top values", "implicit
// convergence factor active", "loosenode aperture limit factor"), keep the
// template's text.
#include "projectwriter/HfData2File.h"

#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"

namespace morvellattice {

bool HfData2File::writeSolutionPage() {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("Solution"))) return false;
    pagegroups::setNamedItems(*this, properties, schema::solutionPageItems(), *data_);
    return true;
}

} // namespace morvellattice
