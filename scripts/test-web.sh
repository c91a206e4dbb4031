#!/usr/bin/env bash
# The web page: velmora.html built with emscripten (cmake --preset web), the
# WebAssembly module's Node tests against the native binary, and the page's
# tests in headless Chromium opened from disk.
set -euo pipefail
trap 'echo "test-web.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
native_build="${VELMORA_BUILD_DIR:-build-test}"

# Again when the lockfile is newer than what npm last installed.
if [ ! -d web/node_modules ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix web --ignore-scripts --no-audit --no-fund
fi

# The tests compare with the command line's own files.
cmake --preset ci -B "$native_build" >/dev/null
cmake --build "$native_build" -j"$(nproc)" --target velmora
# And libtifiles, which reads the page's group files back, when it is there;
# and the native first-screen printer, when the test suite is built.
targets="$(cmake --build "$native_build" --target help)"
if grep velmora_tifiles_group >/dev/null <<<"$targets"; then
  cmake --build "$native_build" -j"$(nproc)" --target velmora_tifiles_reader velmora_tifiles_group
fi
if grep velmora_print_first_screen >/dev/null <<<"$targets"; then
  cmake --build "$native_build" -j"$(nproc)" --target velmora_print_first_screen
fi

cmake --preset web
cmake --build build-web -j"$(nproc)"
echo "velmora.html: $(stat -c %s build-web/velmora.html) bytes"

# The real ROMs from where the native build looks for them.
source scripts/roms-folder.sh
roms_dir="$(roms_folder "$native_build")"

VELMORA_BIN="$PWD/$native_build/src/velmora" VELMORA_PAGE="$PWD/build-web/velmora.html" \
  VELMORA_WEB_MODULE="$PWD/build-web/velmora.js" VELMORA_ROMS_DIR="$roms_dir" \
  node --test web/tests/ </dev/null
