#!/usr/bin/env bash
# The Debian package that cpack writes, as a user gets it: its metadata and
# files, checked by lintian, installed with apt while another process holds
# the dpkg lock, used and removed again.
source "$(dirname "$0")/test-package-lib.sh"
# Debian's own Python, which has Debian's modules, whatever python3 is first
# on PATH.
debian_python=/usr/bin/python3
# What is left to undo at exit: a lock holder to let go, a package this
# script installed.
lock_release=""
installed_by_us=0
package_on_exit() {
  [ -z "$lock_release" ] || touch "$lock_release"
  [ "$installed_by_us" = 0 ] || apt remove velmora >/dev/null 2>&1
}
package_begin
run_cpack DEB

deb="$build/velmora_1.0.0_$(dpkg --print-architecture).deb"
reference="$(reference_file)"
deb_tree="$work/deb"
package_files="$(
  {
    expected_files /usr vendor-completions | sed 's|/man1/velmora\.1$|/man1/velmora.1.gz|'
    printf '%s\n' /usr/share/doc/velmora/copyright /usr/share/doc/velmora/changelog.gz
  } | sort
)"
package_metadata() {
  [ -f "$deb" ] || { ls "$build"/*.deb; return 1; }
  local field
  for field in Package:velmora Version:1.0.0 Section:utils Priority:optional; do
    expect_equal "${field%%:*}" "${field#*:}" "$(dpkg-deb -f "$deb" "${field%%:*}")" || return 1
  done
  dpkg-deb -f "$deb" Maintainer | grep -q '^The velmora developers <.*@.*>$' &&
    dpkg-deb -f "$deb" Description | head -1 | grep -q 'CHIP-8' &&
    [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] &&
    expect_equal "files in the package" "$package_files" \
      "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's/^\.//' | sort)" &&
    dpkg-deb -x "$deb" "$deb_tree"
}
check "package $(basename "$deb"): metadata and files" package_metadata
# Depends comes from dpkg-shlibdeps: the C and C++ runtime libraries, each
# with the lowest version that has every symbol the program uses.
package_program() {
  local depends
  depends="$(dpkg-deb -f "$deb" Depends)"
  is_dynamic "$deb_tree/usr/bin/velmora" && is_stripped "$deb_tree/usr/bin/velmora" &&
    grep -qE '(^|, )libc6 \(>= [0-9.]+\)(,|$)' <<<"$depends" &&
    grep -qE '(^|, )libstdc\+\+6 \(>= [0-9.]+\)(,|$)' <<<"$depends" ||
    { echo "Depends: $depends"; readelf -dW "$deb_tree/usr/bin/velmora" | grep NEEDED; return 1; }
}
check "package: velmora is dynamically linked and stripped, Depends names its libraries" package_program
copyright_file() {
  "$debian_python" - "$deb_tree/usr/share/doc/velmora/copyright" LICENSE <<'PY'
import sys
from debian.copyright import Copyright
copyright = Copyright(open(sys.argv[1]), strict=True)
licence = open(sys.argv[2]).read()
holder = licence.split("Copyright (c) ", 1)[1].split("\n", 1)[0]
files = copyright.find_files_paragraph("usr/bin/velmora")
assert files is not None and files.license.synopsis == "Expat", "no Expat (MIT) licence for the program"
assert files.copyright == holder, files.copyright
text = [p.license.text for p in copyright.all_license_paragraphs() if p.license.synopsis == "Expat"]
assert text and text[0].strip() == licence.split(holder, 1)[1].strip(), "licence text differs from LICENSE"
PY
}
if [ -x "$debian_python" ] && "$debian_python" -c 'import debian.copyright' 2>/dev/null; then
  check "package: copyright is machine-readable and carries LICENSE" copyright_file
else
  skip "package: copyright file" "python3-debian is not installed"
fi
changelog_file() {
  local changelog="$work/changelog"
  zcat "$deb_tree/usr/share/doc/velmora/changelog.gz" >"$changelog" &&
    expect_equal "version" 1.0.0 "$(dpkg-parsechangelog -l "$changelog" -S Version)" &&
    expect_equal "maintainer" "$(dpkg-deb -f "$deb" Maintainer)" \
      "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" &&
    expect_equal "items of the newest version" \
      "$(sed -n '/^## /,$p' CHANGELOG.md | sed '1d; /^## /,$d' | grep -c '^- ')" \
      "$(dpkg-parsechangelog -l "$changelog" -S Changes | grep -c '^  \* ')"
}
check "package: changelog.gz is CHANGELOG.md in Debian's format" changelog_file
if command -v lintian >/dev/null; then
  # Run as root, lintian says that it is not recommended; that is all.
  lintian_clean() {
    local out status
    out="$(lintian --fail-on error,warning "$deb" 2>&1)"
    status=$?
    grep -v '^running with root privileges' <<<"$out"
    return "$status"
  }
  check "package: lintian shows no error or warning" lintian_clean
else
  skip "lintian" "lintian is not installed"
fi

if [ "$(id -u)" != 0 ]; then
  skip "apt install, use and apt remove of the package" "needs root"
  finish
fi
if dpkg -s velmora >/dev/null 2>&1; then
  skip "apt install, use and apt remove of the package" "velmora is already installed on this machine"
  finish
fi

# with_dpkg_lock_held COMMAND...: runs the command while another process holds
# dpkg's frontend lock, as a second package manager would, and lets the lock
# go only once the command reports that it waits for it.
with_dpkg_lock_held() {
  local held="$work/lock-held" release="$work/lock-release" out="$work/lock-out" holder pid i status
  rm -f "$held" "$release"
  "$debian_python" -c '
import fcntl, os, sys, time
lock = open("/var/lib/dpkg/lock-frontend", "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[1], "w").close()
deadline = time.monotonic() + 120
while not os.path.exists(sys.argv[2]) and time.monotonic() < deadline:
    time.sleep(0.1)' "$held" "$release" &
  holder=$!
  lock_release="$release"
  while [ ! -e "$held" ] && kill -0 "$holder" 2>/dev/null; do sleep 0.1; done
  [ -e "$held" ] || { echo "could not take the dpkg lock"; return 1; }
  "$@" >"$out" 2>&1 &
  pid=$!
  for ((i = 0; i < 600; i++)); do
    grep -q 'Could not get lock' "$out" || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.1
  done
  touch "$release"
  wait "$holder"
  wait "$pid"
  status=$?
  cat "$out"
  grep -q 'Could not get lock' "$out" || { echo "did not wait for the lock"; return 1; }
  return "$status"
}
apt() { DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=600 "$@" </dev/null; }

installs() {
  with_dpkg_lock_held apt install "$root/$deb" && installed_by_us=1 &&
    for f in $package_files; do [ -f "$f" ] || { echo "missing $f"; return 1; }; done
}
check "apt install waits for the dpkg lock and installs every file" installs
[ "$installed_by_us" = 1 ] || finish

runs() {
  expect_equal "velmora -V" "velmora 1.0.0" "$(cd / && velmora -V)" &&
    expect_equal "command -v velmora" /usr/bin/velmora "$(command -v velmora)" &&
    (cd "$work" && velmora -c ti89 -o installed "$root/examples/smile.ch8") &&
    cmp "$work/installed.89y" "$reference"
}
check "installed velmora runs and converts as the build's does" runs
check "man velmora finds the installed page" \
  bash -c '[ "$(man -w velmora)" = /usr/share/man/man1/velmora.1.gz ] && [ -z "$(man --warnings velmora 2>&1 >/dev/null)" ]'
# The completions as each shell finds them on this system.
if bash scripts/test-package-completions.sh installed; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi
removes() {
  with_dpkg_lock_held apt remove velmora && installed_by_us=0 &&
    expect_equal "status" "" "$(dpkg-query -W -f '${Status}' velmora 2>/dev/null | grep -v 'not-installed')" &&
    for f in $package_files /usr/share/doc/velmora; do
      [ ! -e "$f" ] || { echo "left behind: $f"; return 1; }
    done
}
check "apt remove waits for the dpkg lock and removes every file" removes
finish
