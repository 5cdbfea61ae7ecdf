/*
 * Draws hexahedral boxes from three sources, the model's zone grid, a grid file and the kernel's
 * relaxation grid, into one polygon entity. A regeneration empties the polygons and records, turns
 * the cut plane's switches into a small flag pair, then walks the three labels; every source
 * builds eight corners per box and passes them to the same routine, which adds faces, a section or
 * both. The records run parallel to the polygons, so a number picked under the mouse indexes them
 * directly. Setters only store a value and request a regeneration. The file is read lazily, at the
 * first regeneration that has its label switched on.
 */
#include "PlotItemGrid.h"

#include "SceneItemAccess.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/CPPlane.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include "gorsk/Exception.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::GridBlockFile;
using morvellattice::Kernel;

namespace {

const char* const blockName = "PlotItemGrid";
constexpr double largest = std::numeric_limits<double>::max();
constexpr double degree = 0.017453292519943295;

// The six faces of a box by its corner numbers, each turning outwards.
constexpr int faces[6][4] = {{0, 1, 5, 4}, {2, 6, 7, 3}, {1, 3, 7, 5}, {0, 4, 6, 2}, {0, 2, 3, 1}, {4, 5, 7, 6}};

// One sink shared by all grid items. As a function-local static it is built at the first call, so
// it can be set at any time, and while it is empty it tests false and the message box is used.
PlotItemGrid::MessageSink& messageSink() {
    static PlotItemGrid::MessageSink sink;
    return sink;
}

void report(const QString& text) {
    if (messageSink())
        messageSink()(text);
    else
        QMessageBox::warning(nullptr, QStringLiteral("Error"), text, QMessageBox::Ok);
}

} // namespace

PlotItemGrid::PlotItemGrid(QObject* parent) : PlotItem(parent, 0) {
    insertEntityPrivate(nullptr, &polygons_);
    polygons_.getAttPolygons()->setFill(false);
    polygons_.getAttLine()->setWidth(2);
    AttList* list = polygons_.getAttList();
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    list->setListName(QStringLiteral("Grids"));
    list->getHeading()->setText(QStringLiteral("Grids"));
    list->findOrCreateLabel(QStringLiteral("Internal Grid"), true);
    // Both start switched off, so a new item reads no file and draws no relaxation grid until the
    // user asks for them.
    list->setBool(list->findOrCreateLabel(QStringLiteral("External Grid"), true), false);
    list->setBool(list->findOrCreateLabel(QStringLiteral("Relaxation Grid"), true), false);
    setTransparencyActive(true);
    setTransparency(75);
    // Labels that are off are skipped in generate, so a request from the polygons has to rebuild
    // the geometry, not merely repaint it.
    connect(&polygons_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    // Without a kernel the item still works but follows only its own changes. Passing this as the
    // context drops the connections when the item is destroyed.
    if (Kernel* kernel = Kernel::me_) {
        connect(kernel, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
        connect(kernel, &Kernel::updateSketch, this, [this] { regenerateRequired(true); });
    }
}

PlotItemGrid::~PlotItemGrid() = default;

void PlotItemGrid::setMessageSink(MessageSink sink) { messageSink() = std::move(sink); }

// A new name clears both load flags, so the next regeneration tries the file again. Setting the
// same name returns early and therefore does not retry a refused file.
void PlotItemGrid::setFilename(const QString& name) {
    if (name == filename_) return;
    filename_ = name;
    gridLoaded_ = false;
    readRefused_ = false;
    emit filenameChanged(name);
    regenerateRequired(true);
}

void PlotItemGrid::setPosition(const DVect3& position) {
    const auto differs = [](double a, double b) { return !(a == b); }; // a NaN always differs
    if (!differs(position.x(), position_.x()) && !differs(position.y(), position_.y()) &&
        !differs(position.z(), position_.z()))
        return;
    position_ = position;
    emit positionChanged(position);
    regenerateRequired(true);
}

// The early return on an equal value also ends the round trip with the control row, which is
// connected to this setter and its signal in both directions.
void PlotItemGrid::setRotation(const double& degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    emit rotationChanged(degrees);
    regenerateRequired(true);
}

void PlotItemGrid::setConversionMode(int mode) {
    if (mode == conversionMode_) return;
    conversionMode_ = mode;
    emit conversionModeChanged(mode);
    regenerateRequired(true);
}

void PlotItemGrid::fileButtonPressed() {
    const QString start = filename_.isEmpty() ? QDir::currentPath() : filename_;
    const QString chosen =
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Select External Grid file"), start,
                                     QStringLiteral("Grid Files (*.*)"), nullptr, QFileDialog::DontUseNativeDialog);
    // A cancelled dialog gives an empty string and keeps the old name. The name is stored relative
    // to the current directory: with /work/run current, /work/run/grids/a.dat becomes grids/a.dat.
    if (!chosen.isEmpty()) setFilename(QDir(QDir::currentPath()).relativeFilePath(chosen));
}

// The fields are assigned directly, so no change signals go out from here. The blocks are not
// copied: with both flags cleared, this item reads the file itself at its next regeneration.
// Another entity type passes on only what the base copies.
void PlotItemGrid::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemGrid*>(other);
    if (!o) return;
    filename_ = o->filename_;
    position_ = o->position_;
    rotation_ = o->rotation_;
    conversionMode_ = o->conversionMode_;
    gridLoaded_ = false;
    readRefused_ = false;
}

void PlotItemGrid::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    const morvellattice::ModelData* model = sceneitems::description();
    if (!legend || !model) return;
    legend->add(painter, model->useFieldUnits ? QStringLiteral("(ft)") : QStringLiteral("(m)"), 2, true);
}

AWList PlotItemGrid::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* file = AttributeWidget::addRow(QStringLiteral("File"), parent);
    file->addButtonTool(QStringLiteral(":/PlotItem/Icons/plus.png"));
    connect(file, &AttributeWidget::buttonPressed, this, [this](int) { fileButtonPressed(); });
    file->addTextTool(filename_);
    // SLOT and SIGNAL are matched as text at run time, so renaming a setter or signal still
    // compiles and shows up only as a failed connection.
    file->textConnect(this, SLOT(setFilename(const QString&)), SIGNAL(filenameChanged(const QString&)));
    list.append(file);
    AttributeWidget* position = AttributeWidget::addRow(QStringLiteral("Position"), parent);
    position->addDVectTool(position_);
    position->dvectConnect(this, SLOT(setPosition(const DVect3&)), SIGNAL(positionChanged(const DVect3&)));
    list.append(position);
    AttributeWidget* rotation = AttributeWidget::addRow(QStringLiteral("Rotation"), parent);
    rotation->addDoubleTool(rotation_, -largest, largest);
    rotation->addStretchTool(1);
    rotation->doubleConnect(this, SLOT(setRotation(const double&)), SIGNAL(rotationChanged(const double&)));
    list.append(rotation);
    AttributeWidget* conversion = AttributeWidget::addRow(QStringLiteral("Conversion"), parent);
    // The entries must stay in the order of the Conversion enum, because the list index is used as
    // the mode.
    conversion->addListTool(QStringLiteral("No Conversion,Oil Field to SI,SI to Oil Field").split(QLatin1Char(',')),
                            conversionMode_);
    conversion->listConnect(this, SLOT(setConversionMode(int)), SIGNAL(conversionModeChanged(int)));
    list.append(conversion);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemGrid::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 3, QLatin1String(blockName));
    // This order is the file format: restore reads the same sequence, and a field added later has
    // to go at the end under a higher version.
    stream << filename_ << position_.x() << position_.y() << position_.z() << qint32(conversionMode_) << rotation_;
}

void PlotItemGrid::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 3, QLatin1String(blockName));
        QString name;
        // The rotation and mode start from the item's present values, so an older block keeps
        // them: version 1 ends after z, version 2 after the mode.
        double x = 0.0, y = 0.0, z = 0.0, rotation = rotation_;
        qint32 mode = conversionMode_;
        stream >> name >> x >> y >> z;
        if (block.version() >= 2) stream >> mode;
        if (block.version() >= 3) stream >> rotation;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        // Everything is read into locals and checked before the first setter runs, so a mode such
        // as 3 throws while the item's own fields are still untouched.
        if (mode < NoConversion || mode > SiToOilField)
            throw Exception("The plot block %1 holds the conversion %2: it is 0 to 2", blockName, mode);
        setFilename(name);
        setPosition(DVect3(x, y, z));
        setConversionMode(mode);
        setRotation(rotation);
    });
}

// The order matters: the position is subtracted in file units, then the point is turned, then
// scaled. With position (10, 0, 0), rotation 90 and oil-field to SI, the file point (20, 0, 5)
// becomes (10, 0, 5), then (0, 10, 5), then (0, 3.048, 1.524).
DVect3 PlotItemGrid::placed(const DVect3& filePoint) const {
    DVect3 p = filePoint - position_;
    if (rotation_ > 1e-14) {
        // x' = c x - s y, y' = c y + s x
        const double s = std::sin(rotation_ * degree), c = std::cos(rotation_ * degree);
        // The new vector is complete before it is assigned, so both components use the unturned x
        // and y.
        p = DVect3(c * p.x() - s * p.y(), c * p.y() + s * p.x(), p.z());
    }
    if (conversionMode_ == OilFieldToSi) return p * morvellattice::units::metresPerFoot;
    if (conversionMode_ == SiToOilField) return p * morvellattice::units::feetPerMetre;
    return p;
}

void PlotItemGrid::generate(RenderTarget* target) {
    // Polygons and records must be emptied together, since the numbering of new polygons continues
    // from the record count.
    polygons_.clear();
    records_.clear();
    PlotItem::generate(target);
    const CutPlaneInformation& info = getCutPlaneInformation();
    // The defaults mean whole boxes and no section. An active plane replaces both: the section
    // follows its on-plane switch, and the faces are wanted if either side is shown.
    Cut cut;
    if (info.getActive() && info.getPlane()) {
        cut.section = info.getOnPlane();
        cut.solid = info.getFront() || info.getBack();
    }
    AttList* list = polygons_.getAttList();
    morvellattice::IGlobal* global = sceneitems::readyModel();
    const int internal = list->findOrCreateLabel(QStringLiteral("Internal Grid"), true);
    if (list->getBool(internal) && global)
        if (const morvellattice::IGrid* grid = global->getZoneGrid()) drawZoneGrid(*grid, internal, cut, Internal);
    const int external = list->findOrCreateLabel(QStringLiteral("External Grid"), true);
    if (list->getBool(external)) drawExternalGrid(external, cut);
    const int relaxation = list->findOrCreateLabel(QStringLiteral("Relaxation Grid"), true);
    // The model is asked for again instead of reusing the earlier pointer: a refused file may have
    // opened a message box, whose event loop lets other work run in between.
    if (list->getBool(relaxation) && sceneitems::readyModel() && Kernel::me_)
        if (const morvellattice::IGrid* grid = Kernel::me_->getRelaxationGrid())
            drawZoneGrid(*grid, relaxation, cut, Relaxation);
}

void PlotItemGrid::drawZoneGrid(const morvellattice::IGrid& grid, int label, const Cut& cut, Kind kind) {
    const morvellattice::ModelData* model = sceneitems::description();
    if (!model) return;
    const double unit = model->useFieldUnits ? morvellattice::units::feetPerMetre : 1.0;
    const int32_t n = grid.zoneCount();
    for (int32_t i = 0; i < n; ++i) {
        // Readiness is checked for every zone; if it is lost midway, the loop stops and the boxes
        // already added stay.
        if (!sceneitems::readyModel()) return;
        const morvellattice::IZone* zone = grid.zone(i);
        if (!zone) continue;
        const DCube e = zone->extent();
        DVect3 corners[8];
        // The bits of the corner number choose the bounds: bit 0 the upper y, bit 1 the upper x,
        // bit 2 the upper z. Corner 5 is thus lower x, upper y, upper z. The faces table relies on
        // this numbering.
        for (int c = 0; c < 8; ++c)
            corners[c] = DVect3((c & 2) ? e.upper().x() : e.lower().x(), (c & 1) ? e.upper().y() : e.lower().y(),
                                (c & 4) ? e.upper().z() : e.lower().z()) *
                         unit;
        GridObjectRecord record;
        // The lookup uses the centre in the model's own unit, before the scaling applied to the
        // corners.
        record.identifier = uint64_t(int64_t(grid.locateZone(e.centre())));
        record.kind = kind;
        drawBox(corners, label, cut, record);
    }
}

bool PlotItemGrid::loadGrid() {
    if (gridLoaded_) return true;
    if (readRefused_ || filename_.isEmpty()) return false;
    std::vector<GridBlockFile::Block> blocks;
    const QString refusal = GridBlockFile::read(filename_, blocks);
    if (!refusal.isEmpty()) {
        // Set before reporting, because the message box runs an event loop: a regeneration during
        // it would otherwise read the file and report again.
        readRefused_ = true; // reported once per file name
        report(refusal);
        return false;
    }
    // Reached only after a successful read, so a refusal never replaces the blocks already held.
    gridBlocks_.swap(blocks);
    gridLoaded_ = true;
    return true;
}

void PlotItemGrid::drawExternalGrid(int label, const Cut& cut) {
    if (!loadGrid()) return;
    uint64_t number = 1;
    for (const GridBlockFile::Block& b : gridBlocks_) {
        // File corners get only the item's own placement and conversion; the field-unit factor
        // used for zones is not applied here.
        DVect3 corners[8];
        for (int c = 0; c < 8; ++c)
            corners[c] = placed(b.corners[c]);
        GridObjectRecord record;
        record.identifier = ++number;
        record.kind = External;
        record.i = b.i;
        record.j = b.j;
        record.k = b.k;
        drawBox(corners, label, cut, record);
    }
}

// Section and faces are independent, so a box may give both. Each resulting polygon gets its own
// copy of the record, and hovering over any of them shows the same text.
void PlotItemGrid::drawBox(const DVect3 (&corners)[8], int label, const Cut& cut, const GridObjectRecord& record) {
    if (cut.section) drawSection(corners, label, record);
    if (!cut.solid) return;
    const CutPlaneInformation& info = getCutPlaneInformation();
    for (const auto& f : faces) {
        // The number passed along is the one-based place the record will take: with 6 records
        // held, the next face gets 7.
        const QVector<DVect3> face{corners[f[0]], corners[f[1]], corners[f[2]], corners[f[3]]};
        // a face the cut removes has no record: records follow the polygons
        if (polygons_.addObject(info, face, label, quint64(records_.size() + 1))) records_.push_back(record);
    }
}

void PlotItemGrid::drawSection(const DVect3 (&corners)[8], int label, const GridObjectRecord& record) {
    const CutPlaneObject* plane = getCutPlaneInformation().getPlane();
    if (!plane) return;
    CPVertexArray vertices;
    for (const DVect3& c : corners)
        vertices.push_back(CPVertex(c));
    // This test spares the face building for boxes the plane misses.
    if (!plane->doesVertexListCrossSurface(vertices)) return;
    CPFaceArray box, section;
    for (const auto& f : faces) {
        CPFace face;
        for (int c : f)
            face.addVertex(CPVertex(corners[c]));
        appendCutPlaneFace(&box, face);
    }
    plane->isSolidOnSurface(box, &section);
    for (const CPFace& face : section) {
        // The vertices are added one by one and markObject then closes them into one polygon; a
        // negative result means none was made, so no record is added.
        for (const CPVertex& v : face.vertices)
            polygons_.addVertex(v.position, true);
        if (polygons_.markObject(label, 0) >= 0) records_.push_back(record);
    }
    // Both early returns come before anything is appended, so this is the only place that has to
    // clear the lists.
    clearCutPlaneFaces(&box);
    clearCutPlaneFaces(&section);
}

QStringList PlotItemGrid::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // A negative number means no polygon was hit; the size check keeps a number without a record
    // from indexing past the end.
    if (n < 0 || size_t(n) >= records_.size()) return lines;
    const GridObjectRecord& r = records_[size_t(n)];
    switch (r.kind) {
    case Internal:
        lines << QStringLiteral("Internal - ID (%1)").arg(r.identifier);
        break;
    case Relaxation:
        lines << QStringLiteral("Relaxation - ID (%1)").arg(r.identifier);
        break;
    case External:
        lines << QStringLiteral("ID (%1) - IJK = (%2,%3,%4)").arg(r.identifier).arg(r.i).arg(r.j).arg(r.k);
        break;
    default:
        break;
    }
    return lines;
}

bool PlotItemGrid::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (out && int(n) < polygons_.getVertexCount()) *out = polygons_.getVertex(int(n));
    return true;
}
