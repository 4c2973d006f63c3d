#!/usr/bin/env bash
# Checks the installed desktop integration and the Debian package of a built tree:
# installs into a scratch prefix, validates the .desktop entry and the AppStream metainfo,
# checks that every icon is in place, and that the metainfo release and the package carry
# the version of the project() line in the top-level CMakeLists.txt, and that the package asks
# for the location library, the flags and (recommended) the location data.
# Usage: check-packaging.sh <source-dir> <build-dir>
# A validator or package tool that is not installed skips its own step; the other checks
# still run, and the script then exits 77 (skipped) unless a check failed.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <source-dir> <build-dir>" >&2
  exit 2
fi
source_dir=$(realpath "$1")
build_dir=$(realpath "$2")
id=org.example.Fenmarch

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
skipped=0
# Succeeds when every tool named is installed; otherwise says which step is skipped.
have_tools() {
  local step=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $step: $tool is not installed (packages desktop-file-utils, appstream, dpkg-dev)"
      skipped=$((skipped + 1))
      return 1
    fi
  done
}

version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no VERSION in the project() line of $source_dir/CMakeLists.txt"
echo "project version: $version"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

# The launcher and the server browser each have a desktop entry, metainfo and icons.
ids=("$id" "$id.Servers")
expected=("$prefix/bin/fenmarch" "$prefix/bin/fenmarch-servers")
for each in "${ids[@]}"; do
  expected+=("$prefix/share/applications/$each.desktop" "$prefix/share/metainfo/$each.metainfo.xml"
    "$prefix/share/icons/hicolor/scalable/apps/$each.svg")
  for size in 16 32 48 64 128 256; do
    expected+=("$prefix/share/icons/hicolor/${size}x${size}/apps/$each.png")
  done
done
for file in "${expected[@]}"; do
  [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
for program in fenmarch fenmarch-servers; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
if [ "$failures" -ne 0 ]; then
  echo "$failures file(s) missing: is the tree built, with the packaging directory added?"
  exit 1
fi

for each in "${ids[@]}"; do
  each_desktop=$prefix/share/applications/$each.desktop
  each_metainfo=$prefix/share/metainfo/$each.metainfo.xml
  if have_tools "validation of $each" desktop-file-validate appstreamcli; then
    desktop-file-validate "$each_desktop" || fail "desktop-file-validate rejects $each.desktop"
    appstreamcli validate --no-net "$each_metainfo" || fail "appstreamcli rejects $each.metainfo.xml"
  fi
  grep -qx "Icon=$each" "$each_desktop" || fail "the desktop entry's Icon= is not $each"
  grep -qx "Categories=Game;" "$each_desktop" || fail "$each.desktop is not in Categories=Game;"
  grep -q "<launchable type=\"desktop-id\">$each.desktop</launchable>" "$each_metainfo" ||
    fail "$each.metainfo.xml does not launch $each.desktop"
  release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$each_metainfo" | head -n 1)
  [ "$release" = "$version" ] || fail "$each release '$release' is not the project version '$version'"
done
# The browser opens qw:// links.
servers_desktop=$prefix/share/applications/$id.Servers.desktop
grep -qx "MimeType=x-scheme-handler/qw;" "$servers_desktop" || fail "$id.Servers.desktop does not handle qw://"
grep -qx "Exec=fenmarch-servers %u" "$servers_desktop" || fail "$id.Servers.desktop does not pass the link"

# The Windows version record: the same version, German (Germany) in Unicode.
rc="$build_dir/src/app/fenmarch.rc"
if [ ! -f "$rc" ]; then
  fail "no generated $rc"
else
  grep -q "^FILEVERSION ${version//./,}\$" "$rc" || fail "the Windows FILEVERSION is not $version"
  grep -q "VALUE \"ProductVersion\", \"$version\"" "$rc" ||
    fail "the Windows ProductVersion is not $version"
  grep -q 'BLOCK "040704B0"' "$rc" && grep -q '"Translation", 0x0407, 1200' "$rc" ||
    fail "the Windows version record is not German (Germany), code page 1200"
fi

# cpack first brings the build up to date; in a built tree that costs a few seconds.
deb=
if have_tools "the Debian package" cpack dpkg-deb dpkg-shlibdeps; then
  if ! (cd "$scratch" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null); then
    fail "cpack could not build the package"
  fi
  deb=$(find "$scratch/package" -maxdepth 1 -name '*.deb' | head -n 1)
  [ -n "$deb" ] || fail "cpack made no .deb"
fi
if [ -n "$deb" ]; then
  package_version=$(dpkg-deb -f "$deb" Version)
  depends=$(dpkg-deb -f "$deb" Depends)
  contents=$(dpkg-deb -c "$deb")
  [ "$package_version" = "$version" ] ||
    fail "package version '$package_version' is not the project version '$version'"
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package has no maintainer"
  [[ $depends == *libqt6widgets6* ]] || fail "the package does not depend on Qt: $depends"
  for needed in libloc1 famfamfam-flag-png; do
    [[ ", $depends," == *", $needed"[,\ ]* ]] || fail "the package does not depend on $needed: $depends"
  done
  recommends=$(dpkg-deb -f "$deb" Recommends)
  for wanted in libloc-database location; do
    [[ ", $recommends," == *", $wanted"[,\ ]* ]] || fail "the package does not recommend $wanted: $recommends"
  done
  for program in fenmarch fenmarch-servers; do
    grep -q " \./usr/bin/$program\$" <<<"$contents" || fail "the package holds no /usr/bin/$program"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
if [ "$skipped" -ne 0 ]; then
  echo "packaging checks passed; $skipped step(s) skipped"
  exit 77
fi
echo "packaging checks passed"
