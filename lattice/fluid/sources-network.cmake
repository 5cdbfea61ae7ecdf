# Fluid network: fluid joints, pipes, groups and their container.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IFJoint.h
  ${CMAKE_CURRENT_LIST_DIR}/IPipe.h
  ${CMAKE_CURRENT_LIST_DIR}/IFJGroup.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidElementArray.h
  ${CMAKE_CURRENT_LIST_DIR}/FJoint.h
  ${CMAKE_CURRENT_LIST_DIR}/FJoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pipe.h
  ${CMAKE_CURRENT_LIST_DIR}/Pipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FJointGroup.h
  ${CMAKE_CURRENT_LIST_DIR}/FJointGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FJointCellSpace.h
  ${CMAKE_CURRENT_LIST_DIR}/FJointCellSpace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidJoint.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidJoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidJointGrowth.cpp
)
