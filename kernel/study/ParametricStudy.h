#pragma once
// The records of a parametric study: the varied parameters and merge files
// (ParametricStudySetup with its entries), the run and job settings
// (ParametricStudyRun) and the exports of each realisation
// (ParametricStudyOutput), bundled in ParametricStudyData.

#include "study/ParametricStudyData.h"
