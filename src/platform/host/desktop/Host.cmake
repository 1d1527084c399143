# The desktop host's libraries. The UI font is looked up through fontconfig where it is
# installed; a fixed path serves otherwise.
pkg_check_modules(FONTCONFIG QUIET IMPORTED_TARGET fontconfig)
if(FONTCONFIG_FOUND)
  target_link_libraries(overtake_platform PRIVATE PkgConfig::FONTCONFIG)
  target_compile_definitions(overtake_platform PRIVATE ENGINE_HAVE_FONTCONFIG=1)
endif()
