#pragma once
// A small model description for the study tests: rock table "Sand" and
// "Shale" (Young's modulus 10 GPa and 20 GPa with spreads), the main rock
// of "Sand", seams named by the materials given, fluids "Water" and
// "Gel", and known main-rock stresses.

#include "model/ModelData.h"

#include <initializer_list>
#include <string>

namespace studytest {

inline morvellattice::MaterialProperty material(const char* name, double youngs) {
    morvellattice::MaterialProperty m;
    m.name = name;
    m.youngsModulus = youngs;
    m.youngsModulusStdDev = youngs / 10.0;
    m.ucs = 50.0;
    m.ucsStdDev = 5.0;
    m.tensileStrength = 4e6;
    m.tensileStrengthStdDev = 4e5;
    m.fractureToughness = 1e6;
    m.fractureToughnessStdDev = 1e5;
    return m;
}

inline void describe(morvellattice::ModelData& model, std::initializer_list<const char*> seamMaterials) {
    model.materials["Sand"] = material("Sand", 10e9);
    model.materials["Shale"] = material("Shale", 20e9);
    model.material = "Sand";
    for (const char* m : seamMaterials) {
        auto* seam = new morvellattice::Seam;
        seam->setMaterial(m);
        seam->setSigmas(DVect3(31.0, 90.0, 0.0), DVect3(21.0, 0.0, 0.0), DVect3(11.0, 0.0, 90.0));
        seam->setStressGradients(DVect3(0.03, 0.02, 0.01));
        model.seams.push_back(seam);
    }
    morvellattice::FluidProperty water, gel;
    water.name = "Water";
    gel.name = "Gel";
    gel.viscosity = 0.1;
    gel.viscosityStdDev = 0.01;
    model.fluids["Water"] = water;
    model.fluids["Gel"] = gel;
    model.sigma1 = DVect3(30.0, 90.0, 0.0);
    model.sigma2 = DVect3(20.0, 0.0, 0.0);
    model.sigma3 = DVect3(10.0, 0.0, 90.0);
    model.sigma1Gradient = 0.025;
    model.sigma2Gradient = 0.02;
    model.sigma3Gradient = 0.015;
}

} // namespace studytest
