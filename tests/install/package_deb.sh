#!/usr/bin/env bash
# Makes the Debian package as the README says, checks its dependencies and contents, unpacks
# it and checks the unpacked tree like an installed one.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() {
    echo "package_deb: $*" >&2
    exit 1
}
command -v dpkg-shlibdeps >/dev/null || { echo "package_deb: dpkg-dev missing: skipped"; exit 77; }
tmp=$(mktemp -d /tmp/zun-deb.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$tmp"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package_deb: Depends: $depends"
for p in libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-mysql qt6-qpa-plugins libsodium23; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
# Runtime libraries only: no headers, compilers, test or build tools, no database server.
if grep -Eq -- "-dev( |,|$)|googletest|gtest|benchmark|clang|cmake|ninja|mariadb-server" <<<"$depends"; then
    fail "Depends names more than runtime libraries"
fi
dpkg-deb -c "$deb" >"$tmp/contents"
for f in usr/bin/zun usr/bin/zunctl usr/share/zun/db/schema.sql usr/share/zun/db/seed.sql \
    usr/share/applications/zun.desktop usr/share/icons/hicolor/scalable/apps/zun.svg \
    usr/share/metainfo/zun.metainfo.xml; do
    grep -q " \./$f\$" "$tmp/contents" || fail "the package lacks /$f"
done
if grep -Eq "test_|_bench|gtest" "$tmp/contents"; then
    fail "the package holds test programs"
fi
dpkg-deb -x "$deb" "$tmp/root"
bash "$here/check_installed.sh" "$tmp/root/usr" package_deb
