#!/usr/bin/env bash
# The Windows build (MinGW-w64 cross build) and its whole test suite under
# Wine: unit tests, the Windows-only tests and the end-to-end suite against
# velmora.exe; then the ZIP package, unpacked and run in a fresh Wine prefix,
# and built a second time in another folder to the same bytes.
set -euo pipefail
trap 'echo "test-windows.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
source_dir="$PWD"
build="${VELMORA_WINDOWS_BUILD_DIR:-build-windows}"
native_build="${VELMORA_BUILD_DIR:-build-test}"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

# Private prefixes, removed at the end with their servers.
prefixes=()
cleanup() {
  for prefix in "${prefixes[@]}"; do
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
  done
  [ -z "${unpacked:-}" ] || rm -rf "$unpacked"
  [ -z "${second:-}" ] || rm -rf "$second"
}
trap cleanup EXIT

# Wine's services inherit the standard error of the wine process that starts
# them and would hold every test's pipe open: start them first, on /dev/null.
start_wine() {
  WINEPREFIX="$(mktemp -d /tmp/velmora-wineprefix.XXXXXX)"
  export WINEPREFIX
  prefixes+=("$WINEPREFIX")
  wineserver -p </dev/null >/dev/null 2>&1
  # A fresh prefix has once failed to boot here on the first try.
  wine wineboot -i </dev/null >/dev/null 2>&1 || {
    echo "wineboot failed in $WINEPREFIX; trying once more" >&2
    wine wineboot -i </dev/null >/dev/null 2>&1
  }
}

start_wine

# The libtifiles reader is a Linux program: take it from the native build.
reader="$native_build/tests/tifiles_reader/velmora_tifiles_reader"
reader_option=()
if [ -x "$reader" ]; then
  reader_option=(-DVELMORA_TIFILES_READER="$source_dir/$reader")
else
  echo "note: no native libtifiles reader at $reader; link files are not read back"
fi

cmake --preset windows -B "$build" "${reader_option[@]}"
cmake --build "$build" -j"$(nproc)"
# Under heavy parallel load Wine now and then fails to start a process at all
# (no output, a failed status in 0.01 s); a test gets a second try for that.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --repeat until-pass:2

# The ZIP must hold a program that runs on its own: a fresh prefix, nothing
# beside it but the documents and the web page (built by the web stage).
if grep -q "CPACK_GENERATOR ZIP" cmake/install.cmake 2>/dev/null; then
  if [ ! -f build-web/velmora.html ]; then
    cmake --preset web >/dev/null
    cmake --build build-web -j"$(nproc)"
  fi
  (cd "$build" && cpack -G ZIP >/dev/null)
  zip_file="$(ls "$build"/velmora-*-windows-x86_64.zip)"
  unpacked="$(mktemp -d /tmp/velmora-zip.XXXXXX)"
  python3 -m zipfile -e "$zip_file" "$unpacked"
  contents="$(cd "$unpacked" && find . -type f | sort | tr '\n' ' ')"
  expected="./LICENSE ./README.md ./velmora.exe ./velmora.html "
  if [ "$contents" != "$expected" ]; then
    echo "error: $zip_file holds '$contents', expected '$expected'" >&2
    exit 1
  fi
  cmp "$unpacked/velmora.html" build-web/velmora.html
  start_wine
  version="$(cd "$unpacked" && wine ./velmora.exe -V)"
  if [ "$version" != "velmora 1.0.0" ]; then
    echo "error: velmora.exe from the ZIP printed '$version'" >&2
    exit 1
  fi
  printf '\x00\xe0\x12\x00' >"$unpacked/rom.ch8"
  (cd "$unpacked" && wine ./velmora.exe rom.ch8 -c v200)
  [ -s "$unpacked/rom.v2y" ] || { echo "error: no rom.v2y from the ZIP's velmora.exe" >&2; exit 1; }
  echo "ZIP package: $(basename "$zip_file") runs in a fresh Wine prefix"
  (cd "$build" && sha256sum --strict -c SHA256SUMS)

  # Reproducible: a second copy of the source, configured in another folder
  # with a longer path, gives the same ZIP byte for byte; only velmora.exe is
  # built there, the page is the same file. No file in the ZIP holds the path
  # of either build.
  root="$source_dir"
  source scripts/test-package-lib.sh
  second="$(mktemp -d /tmp/velmora-zip-second-build.XXXXXX)"
  copy_source "$second/second-copy-of-the-source/velmora"
  cmake --preset windows -S "$second/second-copy-of-the-source/velmora" -B "$second/out" \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF \
    -DVELMORA_WEB_PAGE="$source_dir/build-web/velmora.html" >/dev/null
  cmake --build "$second/out" -j"$(nproc)" --target velmora >/dev/null
  (cd "$second/out" && cpack -G ZIP >/dev/null)
  differs=0
  for file in "$(basename "$zip_file")" SHA256SUMS; do
    same_package "$build/$file" "$second/out/$file" || differs=1
  done
  [ "$differs" = 0 ] || { echo "error: the second build's ZIP differs" >&2; exit 1; }
  for file in "$unpacked"/*; do
    for path in "$source_dir" "$second" "$(realpath "$build")"; do
      # grep reads all of it, so that strings never dies of a closed pipe.
      if strings -a "$file" | grep -F "$path" >/dev/null; then
        echo "error: ${file##*/} in the ZIP holds the path $path" >&2
        exit 1
      fi
    done
  done
  echo "ZIP package: the same bytes from a second build in another folder, and no build path in it"
else
  echo "note: no ZIP package configured in cmake/install.cmake; package check skipped"
fi
