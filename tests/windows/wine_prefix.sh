# Sourced: a fresh Wine prefix under $1, ready, with the one setting a person
# running the programs in Wine is told to make. Wine 8.0 takes Liberation
# Sans for "MS Sans Serif", and its text shaping then reads before its glyph
# buffer when the edit control draws some Cyrillic lines (д, е, ж or з at a
# line's start; the Help text); DejaVu Sans does not lead it there.
wine_prefix() {
  export WINEPREFIX=$1/prefix
  export WINEDEBUG=-all
  # No menu entries or file associations of Wine's in the real home.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d"
  # wineboot goes on in the background; the prefix is ready once its server ends.
  wineboot -i >/dev/null 2>&1 || return 1
  wineserver -w
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "MS Sans Serif" /t REG_SZ /d "DejaVu Sans" /f \
    >/dev/null 2>&1 || return 1
  wineserver -w
}
