#!/usr/bin/env bash
# The Linux packages are reproducible: a second copy of the source, built in
# another folder with another path, gives a .deb and a tarball byte for byte
# the same as the stage's build, SHA256SUMS beside them verifies them, and
# no file in them holds the path of either build. When two packages differ,
# the report names the members that do.
source "$(dirname "$0")/test-package-lib.sh"
package_begin
run_cpack "TGZ;DEB"

packages=("velmora_1.0.0_$(dpkg --print-architecture).deb" "velmora-1.0.0-linux-$(uname -m).tar.gz")
# A longer path than the first build's, in a folder of another name.
second_source="$work/second-copy-of-the-source/velmora"
second_build="$work/second-build-folder"

checksums() {
  [ -f "$build/SHA256SUMS" ] || { ls "$build"; return 1; }
  expect_equal "packages in SHA256SUMS" "$(printf '%s\n' "${packages[@]}" | sort)" \
    "$(awk '{print $2}' "$build/SHA256SUMS")" &&
    (cd "$build" && sha256sum --strict -c SHA256SUMS)
}
check "SHA256SUMS beside the packages verifies them" checksums

# Only what the packages hold is built the second time: the static program
# for the tarball, the dynamic one and the compressed documents for the .deb.
second_build() {
  copy_source "$second_source" &&
    cmake -S "$second_source" -B "$second_build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON \
      -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF &&
    cmake --build "$second_build" -j"$(nproc)" --target velmora velmora_dynamic velmora_deb_files &&
    (cd "$second_build" && cpack -G "TGZ;DEB")
}
check "a second copy of the source builds its packages in another folder" second_build
same_packages() {
  local package status=0
  for package in "${packages[@]}" SHA256SUMS; do
    same_package "$build/$package" "$second_build/$package" || status=1
  done
  return "$status"
}
check "the two builds give the same .deb, tarball and SHA256SUMS, byte for byte" same_packages

# Read with strings, every file of every package, the compressed ones
# uncompressed, as a user would look for a leaked path.
no_build_paths() {
  local package tree file text status=0
  for package in "${packages[@]}"; do
    tree="$work/paths-$package"
    archive_extract "$build/$package" "$tree" || return 1
    while IFS= read -r -d '' file; do
      case "$file" in
        *.gz) text="$(zcat "$file" | strings -a)" ;;
        *) text="$(strings -a "$file")" ;;
      esac
      for path in "$root" "$work" "$(realpath "$build")"; do
        if grep -qF "$path" <<<"$text"; then
          echo "$package: ${file#"$tree"/} holds $path"
          status=1
        fi
      done
    done < <(find "$tree" -type f -print0)
  done
  return "$status"
}
check "no file in the packages holds the path of a build" no_build_paths

# release_epoch: the time stamp of the stage's packages.
release_epoch() {
  echo "${SOURCE_DATE_EPOCH:-$(sed -n 's/^set(CPACK_VELMORA_RELEASE_EPOCH "\([0-9]*\)")$/\1/p' "$build/CPackConfig.cmake")}"
}

# What a developer sees when two builds differ: one member changed in a
# copy of the tarball is named, and no other.
difference_report() {
  local tarball="${packages[1]}" tree="$work/changed-tree" changed="$work/changed/${packages[1]}" report
  mkdir -p "$tree" "$(dirname "$changed")" &&
    tar -xzf "$build/$tarball" -C "$tree" &&
    echo "one more line" >>"$tree/share/doc/velmora/README.md" &&
    (cd "$tree" && tar -czf "$changed" bin share) &&
    python3 packaging/normalize-archive.py "$changed" "$(release_epoch)" || return 1
  report="$(same_package "$build/$tarball" "$changed")" && { echo "no difference found"; return 1; }
  echo "$report"
  expect_equal "members named" "member differs: share/doc/velmora/README.md" \
    "$(grep -E '^(member differs|only in)' <<<"$report")" &&
    grep -q '^-.* share/doc/velmora/README\.md$' <<<"$report" &&
    grep -q '^+.* share/doc/velmora/README\.md$' <<<"$report"
}
check "two differing tarballs: the report lists both and names the member that differs" difference_report
finish
