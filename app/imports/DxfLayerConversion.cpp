#include "DxfLayerConversion.h"

#include "dxf/DXFData.h"
#include "geometry/Util.h"
#include "model/CADLayer.h"

#include <QHash>

#include <cmath>

using morvellattice::CADLayer;
using morvellattice::DXFLayer;

DxfConversion convertDxfLayers(const morvellattice::DXFData& drawing, const QList<CADLayer>& layers,
                               const DVect3& shift, double rotationDegrees, bool global) {
    DxfConversion out;
    const double theta = rotationDegrees * 0.017453292519943295;
    const double s = std::sin(theta), c = std::cos(theta);
    auto place = [&](DVect3 p) {
        p = p + shift;
        morvellattice::Util::rotateZ(s, c, p, true);
        return p;
    };
    // Names compared upper-cased; of two that differ in case only, the later.
    QHash<QString, const DXFLayer*> byName;
    for (const DXFLayer* layer : drawing.layers())
        byName.insert(layer->name.toUpper(), layer);

    for (const CADLayer& layer : layers) {
        out.log += QStringLiteral("\nProcessing layer '%1'").arg(layer.name);
        if (layer.kind != CADLayer::SeamLayer && layer.kind != CADLayer::Joint) {
            out.log += QStringLiteral("\n\tLayer was skipped.");
            continue;
        }
        morvellattice::SurfaceSet surface;
        if (const DXFLayer* d = byName.value(layer.name.toUpper())) {
            for (const morvellattice::DXFQuad& q : d->quads) {
                const DVect3 p0 = place(q.corners[0]), p1 = place(q.corners[1]), p2 = place(q.corners[2]),
                             p3 = place(q.corners[3]);
                surface.addFace(p0, p1, p2);
                surface.addFace(p2, p3, p0);
            }
            for (const morvellattice::DXFTriangle& t : d->triangles)
                surface.addFace(place(t.corners[0]), place(t.corners[1]), place(t.corners[2]));
            for (const morvellattice::DXFPolyline& line : d->polylines)
                if (!line.empty()) out.log += QStringLiteral("\n\tNo support for polylines");
        }
        const int faces = surface.faces.size();
        if (faces == 0) {
            out.log += QStringLiteral("\n\tLayer '%1' does not have a valid surfaces.").arg(layer.name);
            continue;
        }
        if (layer.kind == CADLayer::SeamLayer) {
            auto seam = std::make_unique<morvellattice::SeamDXF>();
            seam->setMaterial(layer.seamMaterial.toStdString());
            seam->filename = drawing.fileName();
            seam->setStressActive(layer.stressActive);
            seam->setLabel(layer.name);
            seam->setSigmas(layer.sigma1, layer.sigma2, layer.sigma3);
            seam->setStressGradients(DVect3(layer.sigma1Gradient, layer.sigma2Gradient, layer.sigma3Gradient));
            seam->setSpringModel(layer.flatJointModel ? QStringLiteral("Flat Joint Model")
                                                      : QStringLiteral("Default Model"));
            seam->setFlatJointDiskRadiusMultiplier(layer.flatJointDiskRadiusMultiplier);
            seam->setFlatJointNumberOfContactPoints(layer.flatJointContactPoints);
            seam->setUsesGlobalCoordinate(global);
            seam->setInitializePressureActive(layer.pressureActive() != 0);
            seam->setInitializePressureType(layer.resetPressureMode());
            seam->setConstantPressure(layer.constantPressure());
            seam->setPressureGradient(layer.gradientPressure());
            seam->setApplyPressureGradient(layer.gradientPressureActive() != 0);
            seam->setPressureGradElevation(layer.pressureGradientElevation());
            seam->setCarterLeakoffActive(layer.leakOffActive() != 0);
            seam->rotation = rotationDegrees;
            seam->translation = shift;
            seam->surface = std::move(surface);
            out.log += QStringLiteral("\n\tAdded seam (%1) with %2 faces.")
                           .arg(QString::fromStdString(seam->material()))
                           .arg(faces);
            out.seams.push_back(std::move(seam));
        } else {
            auto set = std::make_unique<morvellattice::JointSetDXF>();
            set->rotation = rotationDegrees;
            set->filename = drawing.fileName();
            set->label = layer.name;
            set->translation = shift;
            set->description = layer.jointCondition.toStdString();
            set->tensileStrength = layer.jointTensileStrength;
            set->friction = layer.jointFriction;
            set->cohesion = layer.jointCohesion;
            set->referencePoint = DVect3(0.0);
            set->aperture = morvellattice::Distribution(layer.jointAperture, 0.0, QString());
            set->normalStiffness = layer.jointNormalStiffness;
            set->shearStiffness = layer.jointShearStiffness;
            set->dilationAngle = layer.jointDilationAngle;
            set->zeroDilationSlip = layer.jointZeroDilationSlip;
            set->impermeable = layer.jointImpermeable;
            set->excludeFromSubLattice = layer.excludeFromSubLattice;
            set->usesGlobalCoordinate = global;
            set->surface = std::move(surface);
            out.log += QStringLiteral("\n\tAdded joint with %1 faces.").arg(faces);
            out.jointSets.push_back(std::move(set));
        }
    }
    return out;
}
