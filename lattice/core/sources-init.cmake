# Model initialisation: the build of a model from its description, and the
# entry points of the subsystems it drives.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlobalInitialize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InitializationReport.h
  ${CMAKE_CURRENT_LIST_DIR}/ModelBuildStages.h
  ${CMAKE_CURRENT_LIST_DIR}/ModelBuildStages.cpp
)
