# Reset services of a batch step and the queries beside them: leak-off
# reference pressures, joint stresses, healed microcracks, segment
# temperatures, the stress of a spring set and the block-model zone import.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LatticeHealMicrocracks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeImportTarqaBlockModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInitializeReferencePressure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeJointStressNear.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeSetSegmentTemperatures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeSpringStressZone.cpp
)
