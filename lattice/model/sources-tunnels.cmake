# Perforation tunnels of perforated-tunnel segments.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PerfTunnelDesign.h ${CMAKE_CURRENT_LIST_DIR}/PerfTunnelDesign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerfTunnelGeo.h ${CMAKE_CURRENT_LIST_DIR}/PerfTunnelGeo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZedEredFullExcavation.h ${CMAKE_CURRENT_LIST_DIR}/ZedEredFullExcavation.cpp
)
