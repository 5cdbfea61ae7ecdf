# Well design: boreholes from well trajectories, their clusters and resolution domains.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ModelDataClusters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelDataResolution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WellGeometry.cpp
)
