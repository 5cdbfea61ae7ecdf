#pragma once
// The lattice's step parts, made where their classes are complete: each
// function fills part with a new part of its kind, defined in the part's
// own file in mechanics/ (named beside each), so that the lattice's
// constructor needs no header above this folder.

#include "core/OwnedPart.h"

namespace morvellattice {

class CadLayers;
class CadLayersView;
class ClusterPlugging;
class ClusterPressures;
class ClusterPressuresView;
class CrackConnectivity;
class CrackConnectivityView;
class LatticeServices;
class LawOfMotion;
class LawOfMotionView;
class MatrixFlow;
class PluggingView;
class ThermalStep;

void createPart(OwnedPart<LawOfMotion, LawOfMotionView>& part);             // mechanics/LawOfMotion.cpp
void createPart(OwnedPart<MatrixFlow>& part);                               // mechanics/MatrixFlow.cpp
void createPart(OwnedPart<ThermalStep>& part);                              // mechanics/ThermalStep.cpp
void createPart(OwnedPart<ClusterPressures, ClusterPressuresView>& part);   // mechanics/ClusterPressures.cpp
void createPart(OwnedPart<CrackConnectivity, CrackConnectivityView>& part); // mechanics/CrackConnectivity.cpp
void createPart(OwnedPart<LatticeServices>& part);                          // mechanics/LatticeServices.cpp
void createPart(OwnedPart<ClusterPlugging, PluggingView>& part);            // mechanics/ClusterPlugging.cpp
void createPart(OwnedPart<CadLayers, CadLayersView>& part);                 // mechanics/LatticeCadLayers.cpp

} // namespace morvellattice
