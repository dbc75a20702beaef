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
# One summary line and one paragraph, not several strings joined with ";".
description=$(dpkg-deb -f "$deb" Description)
echo "package_deb: Description: $description"
grep -q "each right answer moves their car along a circuit" <<<"$description" ||
    fail "the description is not the one paragraph written: $description"
if grep -Eq " ;|;[A-Za-z]" <<<"$description"; then
    fail "the description has strings joined with \";\": $description"
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "package_deb: Depends: $depends"
for p in libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-mysql qt6-qpa-plugins libsodium23; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
# Runtime libraries only: no headers, compilers, test or build tools, no database server.
if grep -Eq -- "-dev( |,|$)|googletest|gtest|benchmark|clang|cmake|ninja|mariadb-server" <<<"$depends"; then
    fail "Depends names more than runtime libraries"
fi
# It installs: apt resolves every dependency from the machine's sources (simulated: the test
# changes nothing on the machine).
if command -v apt-get >/dev/null; then
    apt-get install --simulate --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1 ||
        { cat "$tmp/apt.log" >&2; fail "apt cannot install the package"; }
    grep -q "^Inst zun " "$tmp/apt.log" || { cat "$tmp/apt.log" >&2; fail "apt would not install zun"; }
fi
dpkg-deb -c "$deb" >"$tmp/contents"
for f in usr/bin/zun usr/bin/zunctl usr/share/zun/db/schema.sql usr/share/zun/db/seed.sql \
    usr/share/applications/zun.desktop usr/share/icons/hicolor/scalable/apps/zun.svg \
    usr/share/metainfo/id.zun.zun.metainfo.xml usr/share/man/man1/zun.1.gz \
    usr/share/man/man1/zunctl.1.gz usr/share/doc/zun/copyright usr/share/doc/zun/README.md \
    usr/share/doc/zun/panduan-guru.html; do
    grep -q " \./$f\$" "$tmp/contents" || fail "the package lacks /$f"
done
if grep -Eq "test_|_bench|gtest" "$tmp/contents"; then
    fail "the package holds test programs"
fi
dpkg-deb -x "$deb" "$tmp/root"
bash "$here/check_installed.sh" "$tmp/root/usr" package_deb
