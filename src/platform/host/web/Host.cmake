# The browser host's side in the page's script: WebHost.js, and the file system that keeps the
# player's files in the browser's storage. Whatever program links the engine links them too.
set(WEB_HOST_JS "${CMAKE_CURRENT_LIST_DIR}/WebHost.js")
target_link_options(overtake_platform INTERFACE -lidbfs.js "SHELL:--js-library ${WEB_HOST_JS}")
set_property(TARGET overtake_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS "${WEB_HOST_JS}")
