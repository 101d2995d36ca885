# Sourced: the fonts Wine sees in the tests, in a folder of their own under
# $1 — DejaVu Sans, not Liberation. Wine 8.0 takes Liberation Sans for
# "MS Sans Serif", and its edit control then faults in gdi32 on some lines
# of Cyrillic text (a plain Win32 program with one EDIT and the Help text
# shows it) and lifts "е" after "д". Wine reads whole font folders, and
# DejaVu's folder holds a mathematics face that Wine would take for its
# menus, so the faces are linked one by one.
wine_fonts() {
  local dir=$1/fonts
  mkdir -p "$dir"
  ln -sf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$dir/"
  cat >"$1/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dir</dir>
  <cachedir>$1/cache</cachedir>
</fontconfig>
CONF
  export FONTCONFIG_FILE=$1/fonts.conf
}
