# Liner and cement zones of cased segments and the lattice borehole's
# state-file section.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoreholeLinerSprings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoreholeArchive.cpp
)
