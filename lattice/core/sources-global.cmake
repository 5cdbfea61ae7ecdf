target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IGlobal.h
  ${CMAKE_CURRENT_LIST_DIR}/Global.h
  ${CMAKE_CURRENT_LIST_DIR}/Global.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaterialRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/MaterialRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OwnedPart.h
)
