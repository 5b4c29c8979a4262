# need TOOL:PACKAGE ...: ends the calling test at once, with one line naming
# the Debian package, when a tool it calls is not installed.
need() {
  local pair
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null || {
      echo "missing ${pair%%:*}: install the Debian package ${pair#*:} (scripts/deps.sh installs it)"
      exit 1
    }
  done
}
