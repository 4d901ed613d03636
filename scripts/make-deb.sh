#!/usr/bin/env bash
# Makes the Debian packages the way Debian makes them: dpkg-buildpackage -b on this source tree
# (dh with CMake, an optimised and hardened build of the three programs), then collects what it
# made into build/package/: orvant-wizard_<version>_<arch>.deb, its debug symbols
# orvant-wizard-dbgsym_<version>_<arch>.deb, and the .changes and .buildinfo files. The last
# line printed is the path of the package to install:
#   sudo apt install ./build/package/orvant-wizard_*_amd64.deb
#
#   ORVANT_BUILD_DIR  where build/package/ goes (default build/)
#   ORVANT_DEB_JOBS   parallel compile jobs (default: the number of processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANT_BUILD_DIR:-$root/build}
package_dir=$build/package
parent=$(dirname "$root")

"$root/scripts/setup.sh"

source_name=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Source)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
# dpkg-buildpackage writes its results beside the source tree; these are their names.
results=("${source_name}_${version}_${arch}.deb" "${source_name}-dbgsym_${version}_${arch}.deb"
  "${source_name}_${version}_${arch}.changes" "${source_name}_${version}_${arch}.buildinfo")
for name in "${results[@]}"; do
  [ ! -e "$parent/$name" ] || {
    echo "make-deb: $parent/$name is there already; move it away first" >&2
    exit 1
  }
done

mkdir -p "$build"
log=$build/dpkg-buildpackage.log
echo "make-deb: dpkg-buildpackage -b (messages in $log)"
jobs=${ORVANT_DEB_JOBS:-$(nproc)}
if ! (cd "$root" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b -us -uc >"$log" 2>&1); then
  tail -n 60 "$log" >&2
  echo "make-deb: dpkg-buildpackage failed (the end of its messages above)" >&2
  exit 1
fi
# The build leaves its folders in the source tree; debian/rules clean takes them away again.
(cd "$root" && debian/rules clean >/dev/null 2>&1) || true

rm -rf "$package_dir"
mkdir -p "$package_dir"
for name in "${results[@]}"; do
  mv "$parent/$name" "$package_dir/"
done
ls "$package_dir"/*.deb | grep -v -- -dbgsym_
