# Page readers: boreholes with their segments and clusters, and well
# trajectories.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseBoreholesPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseWellTrajectoryPage.cpp
)
