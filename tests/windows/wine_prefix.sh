# Sourced: a fresh Wine prefix under $1, ready, with no setting made: what a
# person who installs the programs into a new prefix has.
wine_prefix() {
  export WINEPREFIX=$1/prefix
  export WINEDEBUG=-all
  # No menu entries or file associations of Wine's in the real home.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d"
  # wineboot goes on in the background; the prefix is ready once its server ends.
  wineboot -i >/dev/null 2>&1 || return 1
  wineserver -w
}
