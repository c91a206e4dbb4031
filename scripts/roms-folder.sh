# Sourced by the stages that hand the real ROMs to their tests. Sourcing it
# only defines the function.

# roms_folder BUILD: the folder of real ROMs that the build in BUILD looks in
# (its VELMORA_ROMS_DIR), made absolute; a relative one is relative to the
# source tree, where every stage runs.
roms_folder() {
  local folder
  folder="$(cmake -N -L "$1" | sed -n 's/^VELMORA_ROMS_DIR:PATH=//p')"
  case "$folder" in /*) ;; *) folder="$PWD/$folder" ;; esac
  printf '%s\n' "$folder"
}
