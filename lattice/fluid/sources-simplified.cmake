# Simplified toughness-dominated regime.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SimplifiedLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimplifiedFluidStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimplifiedVolumeBalance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimplifiedClusterPressures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimplifiedProppant.cpp
)
