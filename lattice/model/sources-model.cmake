# The model description and its records.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CADData.h ${CMAKE_CURRENT_LIST_DIR}/CADData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CADLayer.h ${CMAKE_CURRENT_LIST_DIR}/CADLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesignRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/Distribution.h ${CMAKE_CURRENT_LIST_DIR}/Distribution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DomainRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/History.h ${CMAKE_CURRENT_LIST_DIR}/History.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportedJointSets.h ${CMAKE_CURRENT_LIST_DIR}/ImportedJointSets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JointSet.h ${CMAKE_CURRENT_LIST_DIR}/JointSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JointSetStat.h ${CMAKE_CURRENT_LIST_DIR}/JointSetStat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaterialRecords.h
  ${CMAKE_CURRENT_LIST_DIR}/ModelData.h ${CMAKE_CURRENT_LIST_DIR}/ModelData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelSettings.h
  ${CMAKE_CURRENT_LIST_DIR}/OwnedPointerVector.h
  ${CMAKE_CURRENT_LIST_DIR}/Seam.h ${CMAKE_CURRENT_LIST_DIR}/Seam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeamDXF.h ${CMAKE_CURRENT_LIST_DIR}/SeamDXF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimSequence.h
  ${CMAKE_CURRENT_LIST_DIR}/StringCompare.h ${CMAKE_CURRENT_LIST_DIR}/StringCompare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnitFactors.h
  ${CMAKE_CURRENT_LIST_DIR}/WellGeometry.h
  ${CMAKE_CURRENT_LIST_DIR}/WellRecords.h
)
