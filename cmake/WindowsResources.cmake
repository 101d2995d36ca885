# The Windows programs' resources: an application manifest for each, and the
# window program's icon.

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
