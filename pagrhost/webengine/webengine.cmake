# The browser engine on Qt WebEngine and its tests (only where it is installed).
find_package(Qt6 REQUIRED COMPONENTS WebEngineWidgets Quick)
tarsk_shared_library(PagrhostWebEngine ${CMAKE_CURRENT_LIST_DIR}/WebEngine.cpp)
target_link_libraries(PagrhostWebEngine PRIVATE Qt6::WebEngineWidgets Qt6::Quick Qt6::Widgets)

# Tests on the real engine trust the test kit's authority through the
# engine's certificate store.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NSS REQUIRED IMPORTED_TARGET nss)
add_library(pagrhost_enginetrust STATIC ${CMAKE_CURRENT_LIST_DIR}/../tests/EngineTrust.cpp)
# They run the engine in their process (loaded at run time): they link its
# library too, so scripts/asan knows them by it (scripts/asan.supp).
target_link_libraries(pagrhost_enginetrust PUBLIC PkgConfig::NSS Qt6::WebEngineCore)
# The one main of the test binaries on the real engine: its object goes
# into each of them ($<TARGET_OBJECTS:pagrhost_enginetest_main>), before the
# test library's own main.
add_library(pagrhost_enginetest_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/../tests/EngineTestMain.cpp)
target_link_libraries(pagrhost_enginetest_main PUBLIC pagrhost_enginetrust testkit Qt6::Widgets GTest::gtest)

tarsk_test(pagrhost_web SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/WebEngineTest.cpp
    $<TARGET_OBJECTS:pagrhost_enginetest_main>
  LIBS Pagrhost pagrhost_enginetrust testkit Qt6::WebEngineWidgets Qt6::Widgets Qt6::Test TIMEOUT 120)
add_dependencies(pagrhost_web_tests PagrhostWebEngine)
