#!/usr/bin/env bash
# cmake --install of the build folder into a temporary prefix, then checks that tree.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d /tmp/zun-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" ||
    { cat "$tmp/install.log" >&2; exit 1; }
bash "$here/check_installed.sh" "$tmp/prefix" install_tree
