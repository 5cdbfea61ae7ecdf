# The facade's process decomposition: dropped and built again around a
# whole-model change of a split run.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInterfaceMpi.cpp
)
