target_sources(quennix_test_support PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FakeSerialComm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FakeSerialComm.h
  ${CMAKE_CURRENT_LIST_DIR}/SpiCapture.h
  ${CMAKE_CURRENT_LIST_DIR}/TestCaptures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestCaptures.h
  ${CMAKE_CURRENT_LIST_DIR}/ViewedCapture.h
  ${CMAKE_CURRENT_LIST_DIR}/VirtualModuleProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualModuleProcess.h
)
# The fake port reads the program's frames the way the virtual module does.
target_link_libraries(quennix_test_support PUBLIC quennix_vmodule_core)
