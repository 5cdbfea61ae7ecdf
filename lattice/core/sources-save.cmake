# Model save state: the model and lattice sections of the state file and
# the records they carry.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AccumulatorSettings.h
  ${CMAKE_CURRENT_LIST_DIR}/GlobalArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NodeArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JointPropArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SourceElement.h
  ${CMAKE_CURRENT_LIST_DIR}/SourceElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveInputDevice.h
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveInputDevice.cpp
)
