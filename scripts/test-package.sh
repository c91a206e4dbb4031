#!/usr/bin/env bash
# The package stage: the install tree and the man page, the shell
# completions, the tarball, the Debian package (installed, used and
# removed), and the packages built twice, byte for byte the same, one script
# each; every script runs, and the stage fails when one
# of them does.
cd "$(dirname "$0")"
status=0
for part in tree completions tarball deb reproducible; do
  bash "test-package-$part.sh" || status=1
done
exit "$status"
