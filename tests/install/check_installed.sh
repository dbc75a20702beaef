#!/usr/bin/env bash
# Checks an installed tree under PREFIX using nothing but that tree: the menu entry starts an
# installed program, zunctl works from there and takes the schema and seed of the tree.
#
#   check_installed.sh PREFIX NAME
#
# NAME labels the messages. The database part runs against the test server of scripts/test
# (ZUN_TEST_DB_HOST, _PORT, _USER, _PASSWORD); without one it ends with 77 (skipped) after
# every other check has passed.
set -euo pipefail
prefix=$(cd "$1" && pwd)
name=$2
fail() {
    echo "$name: $*" >&2
    exit 1
}

tmp=$(mktemp -d /tmp/zun-installed.XXXXXX)
home="$tmp/home"
mkdir -p "$home"
chmod 700 "$home"
dbname="zun_installed_$$_$RANDOM"
client_cnf="$tmp/client.cnf"
cleanup() {
    if [ -f "$client_cnf" ]; then
        mariadb --defaults-extra-file="$client_cnf" -e "DROP DATABASE IF EXISTS \`$dbname\`" || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# Only the installed tree on the path, a fresh home, no display (and the sanitizers' settings
# of a sanitizer build).
sanitizer_env=()
for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!v:-}" ] || sanitizer_env+=("$v=${!v}")
done
run() {
    env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$home" ZUN_HOME="$home" \
        XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen "${sanitizer_env[@]}" "$@"
}

for f in bin/zun bin/zunctl bin/zunweb libexec/zun/db-server; do
    [ -x "$prefix/$f" ] || fail "$f is missing or not executable"
done
metainfo="$prefix/share/metainfo/id.zun.zun.metainfo.xml"
for f in share/zun/db/schema.sql share/zun/db/seed.sql share/metainfo/id.zun.zun.metainfo.xml \
    share/man/man1/zun.1.gz share/man/man1/zunctl.1.gz share/doc/zun/copyright \
    share/doc/zun/README.md share/doc/zun/panduan-guru.html lib/systemd/user/zun-db-server.service lib/systemd/user/zun-web.service; do
    [ -f "$prefix/$f" ] || fail "$f is missing"
done
# Every picture the teacher's guide shows is installed beside it.
guide="$prefix/share/doc/zun/panduan-guru.html"
pictures=$(grep -o 'src="[^"]*"' "$guide" | sed 's/^src="//; s/"$//')
[ -n "$pictures" ] || fail "the teacher's guide shows no screenshots"
for p in $pictures; do
    [ -f "$prefix/share/doc/zun/$p" ] || fail "the teacher's guide shows $p, which is not installed"
done
grep -q "^License: " "$prefix/share/doc/zun/copyright" || fail "the copyright file names no licence"

desktop="$prefix/share/applications/zun.desktop"
[ -f "$desktop" ] || fail "the desktop entry is missing"
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
program=${exec_line%% *}
case "$program" in
/*) [[ "$program" == "$prefix/"* ]] || fail "Exec=$program lies outside the installed tree" ;;
*) program="$prefix/bin/$program" ;;
esac
[ -x "$program" ] || fail "Exec=$exec_line names no program of the installed tree"
icon=$(sed -n 's/^Icon=//p' "$desktop" | head -n1)
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not installed"
grep -q "<launchable type=\"desktop-id\">zun.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not name the desktop entry"
# Both validators pass without a warning (the packaging tools of scripts/install-deps).
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" >"$tmp/desktop.log" 2>&1 && [ ! -s "$tmp/desktop.log" ] ||
        { cat "$tmp/desktop.log" >&2; fail "the desktop entry is not valid"; }
fi
if command -v appstreamcli >/dev/null; then
    if ! appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 ||
        grep -Eq "^[EW]:" "$tmp/appstream.log"; then
        cat "$tmp/appstream.log" >&2
        fail "the AppStream metadata is not valid"
    fi
fi
# The manual pages read as a user reads them, and say where the settings are.
if command -v man >/dev/null; then
    for page in zun zunctl; do
        MANPAGER=cat MANWIDTH=80 man -M "$prefix/share/man" "$page" >"$tmp/$page.man" 2>"$tmp/man.log" ||
            { cat "$tmp/man.log" >&2; fail "man $page failed"; }
        grep -q "config.ini" "$tmp/$page.man" || fail "man $page does not name config.ini"
        grep -q "ZUN_HOME" "$tmp/$page.man" || fail "man $page does not name ZUN_HOME"
    done
    grep -q "ZUN_DISCOVERY_PORT" "$tmp/zun.man" || fail "man zun does not name ZUN_DISCOVERY_PORT"
fi

# Started as the menu starts it: the command of Exec= found on the path.
out=$(echo quit | run $exec_line --automation) || fail "the menu entry's program failed: $out"
grep -q "Konfirmasi" <<<"$out" || fail "the menu entry's program did not start: $out"
grep -q "^Port=3306" "$home/config.ini" || fail "the first start wrote no Port"

run zunctl --version | grep -q "^zunctl " || fail "zunctl --version"
n=$(run zunctl questions --model 'T-B-S#0#20#1' --count 3 --seed 1 | grep -c '"soal"') || true
[ "$n" = 3 ] || fail "zunctl questions gave $n questions instead of 3"

if [ -z "${ZUN_TEST_DB_HOST:-}" ]; then
    echo "$name: no test database (ZUN_TEST_DB_HOST): zunctl db check skipped"
    exit 77
fi
printf '[client]\nhost=%s\nport=%s\nuser=%s\npassword=%s\n' "$ZUN_TEST_DB_HOST" \
    "$ZUN_TEST_DB_PORT" "$ZUN_TEST_DB_USER" "$ZUN_TEST_DB_PASSWORD" >"$client_cnf"
printf '[Koneksi]\nNAMA DATABASE=%s\nIPserver=%s\nPort=%s\nUser=%s\nPassword=%s\n' "$dbname" \
    "$ZUN_TEST_DB_HOST" "$ZUN_TEST_DB_PORT" "$ZUN_TEST_DB_USER" "$ZUN_TEST_DB_PASSWORD" \
    >"$home/config.ini"
if run zunctl db check >"$tmp/check.log" 2>&1; then
    fail "db check passed on a database that does not exist yet"
fi
run zunctl db init >"$tmp/init.log" 2>&1 || { cat "$tmp/init.log" >&2; fail "zunctl db init failed"; }
grep -qx "schema from $prefix/share/zun/db/schema.sql" "$tmp/init.log" ||
    { cat "$tmp/init.log" >&2; fail "db init did not take the installed schema"; }
grep -qx "seed from $prefix/share/zun/db/seed.sql" "$tmp/init.log" ||
    { cat "$tmp/init.log" >&2; fail "db init did not take the installed seed"; }
run zunctl db check >"$tmp/check.log" 2>&1 || { cat "$tmp/check.log" >&2; fail "zunctl db check failed"; }
grep -qx "schema: complete" "$tmp/check.log" || { cat "$tmp/check.log" >&2; fail "db check: $(cat "$tmp/check.log")"; }
echo "$name: the installed tree under $prefix works"
