# Project file writing: the document, its DOM operations and byte form, the
# model tables and pages, and the project template built in as
# ":/hf/hfconfig.xml".
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HfData2File.h
  ${CMAKE_CURRENT_LIST_DIR}/HfData2File.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileModelPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFormat.h
  ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hfconfig.qrc
)
