target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IFJointContainer.h
  ${CMAKE_CURRENT_LIST_DIR}/IFBoreholeContainer.h
  ${CMAKE_CURRENT_LIST_DIR}/SimplifiedLogic.h
)
