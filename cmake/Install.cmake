# `cmake --install` lays the program out as it runs from build/bin, under <prefix>/lib/orvane_retail:
# the executable, the plug-ins it loads from beside itself and the files shipped beside it
# (assets/beside_exe). <prefix>/bin/orvane_retail points there (the program finds its folder through
# the link), and a desktop entry with the window's icon lets a desktop start it. On Windows the
# same files go into the prefix itself, one folder (scripts/build-windows adds the DLLs).
include(GNUInstallDirs)
if(WIN32)
  set(ORVANE_INSTALL_DIR .)
else()
  set(ORVANE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/orvane_retail)
endif()

# Every plug-in this build makes (the web view's only where its engine is there).
set(_orvane_plugins)
foreach(_plugin deskbridge serial_port printing media codes charts webview)
  if(TARGET ${_plugin})
    list(APPEND _orvane_plugins ${_plugin})
  endif()
endforeach()
# The plug-ins and the program find each other beside the executable.
if(NOT WIN32)
  set_target_properties(orvane_retail ${_orvane_plugins} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
install(TARGETS orvane_retail RUNTIME DESTINATION ${ORVANE_INSTALL_DIR})
install(TARGETS ${_orvane_plugins} LIBRARY DESTINATION ${ORVANE_INSTALL_DIR} RUNTIME DESTINATION ${ORVANE_INSTALL_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/beside_exe/ DESTINATION ${ORVANE_INSTALL_DIR})
install(DIRECTORY DESTINATION ${ORVANE_INSTALL_DIR}/data)
if(WIN32)
  return()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/assets/svg/other/logo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME orvane_retail.svg)
# The link and the desktop entry name the prefix of this install (`--prefix` included).
install(CODE "set(ORVANE_INSTALL_DIR_FOR_LINK \"${ORVANE_INSTALL_DIR}\")")
install(CODE [[
  set(_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${_prefix}/bin")
  file(RELATIVE_PATH _target "${_prefix}/bin" "${_prefix}/${ORVANE_INSTALL_DIR_FOR_LINK}/orvane_retail")
  file(CREATE_LINK "${_target}" "${_prefix}/bin/orvane_retail" SYMBOLIC)
  file(MAKE_DIRECTORY "${_prefix}/share/applications")
  file(WRITE "${_prefix}/share/applications/orvane_retail.desktop"
"[Desktop Entry]
Type=Application
Name=VelmoraAI零售
GenericName=Retail cashier
GenericName[zh_CN]=零售收银
Comment=VelmoraAI零售 desktop client
Comment[zh_CN]=小店的收银、商品、会员与报表
Exec=${CMAKE_INSTALL_PREFIX}/bin/orvane_retail
Icon=orvane_retail
Terminal=false
Categories=Office;Finance;
StartupWMClass=orvane_retail
")
  message(STATUS "Installing: ${_prefix}/bin/orvane_retail, ${_prefix}/share/applications/orvane_retail.desktop")
]])
