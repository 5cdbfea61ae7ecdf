# Project file reading: the keyword table, the data tree with its writers
# and readers, the XML reader with its version handlers, the cursor and
# the static-table readers.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KW.h
  ${CMAKE_CURRENT_LIST_DIR}/KW.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataString.h
  ${CMAKE_CURRENT_LIST_DIR}/DataString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Data.h
  ${CMAKE_CURRENT_LIST_DIR}/Data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataWriter.h
  ${CMAKE_CURRENT_LIST_DIR}/DbWriter.h
  ${CMAKE_CURRENT_LIST_DIR}/DbWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DbReader.h
  ${CMAKE_CURRENT_LIST_DIR}/DbReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlWriter.h
  ${CMAKE_CURRENT_LIST_DIR}/XmlWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlContentHandler.h
  ${CMAKE_CURRENT_LIST_DIR}/XmlContentHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfVersionHandler.h
  ${CMAKE_CURRENT_LIST_DIR}/HfVersionHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfVersion1Handler.h
  ${CMAKE_CURRENT_LIST_DIR}/HfVersion1Handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfVersion2Handler.h
  ${CMAKE_CURRENT_LIST_DIR}/HfVersion2Handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlHandler.h
  ${CMAKE_CURRENT_LIST_DIR}/XmlHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlReader.h
  ${CMAKE_CURRENT_LIST_DIR}/XmlReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IDataBase.h
  ${CMAKE_CURRENT_LIST_DIR}/DataBase.h
  ${CMAKE_CURRENT_LIST_DIR}/DataBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseStaticTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemValue.h
  ${CMAKE_CURRENT_LIST_DIR}/ItemValue.cpp
)
