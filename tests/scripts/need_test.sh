#!/usr/bin/env bash
# A window test whose tool is missing stops at once with one line naming the
# Debian package; with every tool there it goes on.
set -euo pipefail
source "$1/tests/gui/lib/need.sh"
got=$( (PATH=/nonexistent need xwd:x11-apps) 2>&1; echo "status $?")
expected="missing xwd: install the Debian package x11-apps (scripts/deps.sh installs it)
status 1"
[ "$got" = "$expected" ] || { echo "expected \"$expected\", got \"$got\""; exit 1; }
(need bash:bash) || { echo "need stopped although bash is there"; exit 1; }
echo "ok"
