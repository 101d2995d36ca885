# The Windows programs' resources: an application manifest and a version
# resource for each, and the program's icon.

# tarabon_windows_manifest(TARGET DESCRIPTION [WINDOWS])
# Embeds a manifest (resource 1 of type 24, the one Windows reads at start)
# in TARGET. WINDOWS: the program draws windows of its own, so it declares
# per-monitor DPI awareness (v2 where the system has it, v1 on 8.1 and early
# 10, system-wide on Vista and 7) and scales them itself.
function(tarabon_windows_manifest target description)
  set(MANIFEST_NAME ${target})
  set(MANIFEST_DESCRIPTION ${description})
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
    set(MANIFEST_ARCHITECTURE amd64)
  else()
    set(MANIFEST_ARCHITECTURE x86)
  endif()
  set(MANIFEST_WINDOW_SETTINGS "")
  if("WINDOWS" IN_LIST ARGN)
    set(MANIFEST_WINDOW_SETTINGS "
  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">
    <windowsSettings>
      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>
      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>
    </windowsSettings>
  </application>")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.manifest.in ${dir}/program.manifest @ONLY)
  # Language neutral, as the loader looks for it.
  file(WRITE ${dir}/manifest.rc "LANGUAGE 0, 0\n1 24 \"program.manifest\"\n")
  set_source_files_properties(${dir}/manifest.rc PROPERTIES OBJECT_DEPENDS ${dir}/program.manifest)
  target_sources(${target} PRIVATE ${dir}/manifest.rc)
endfunction()

# tarabon_windows_version(TARGET RUSSIAN_DESCRIPTION ENGLISH_DESCRIPTION)
# Embeds the version resource: the description (what Task Manager shows),
# the product, its version, the developers and the copyright, in Russian
# and in English.
function(tarabon_windows_version target russian english)
  set(VERSION_NAME ${target})
  set(VERSION_FILE ${target}.exe)
  set(VERSION_DESCRIPTION_RU ${russian})
  set(VERSION_DESCRIPTION_EN ${english})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/version.rc.in ${dir}/version.rc @ONLY)
  # Its strings are UTF-8; windres takes them at its own code page otherwise.
  set_source_files_properties(${dir}/version.rc PROPERTIES COMPILE_OPTIONS "--codepage=65001")
  target_sources(${target} PRIVATE ${dir}/version.rc)
endfunction()

# tarabon_windows_icon(TARGET): the program's icon, MAINICON, in a Russian
# resource (1049), from the icon file the window program's folder writes.
function(tarabon_windows_icon target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(icon ${CMAKE_BINARY_DIR}/ui/tarabon.ico)
  file(WRITE ${dir}/icon.rc "LANGUAGE 0x19, 0x01\nMAINICON ICON \"${icon}\"\n")
  set_source_files_properties(${dir}/icon.rc PROPERTIES OBJECT_DEPENDS ${icon})
  target_sources(${target} PRIVATE ${dir}/icon.rc)
  add_dependencies(${target} tarabon-icon)
endfunction()
