# shellcheck shell=bash
# Sourced by the package checks: how they fail, and the comparison with installed_files.txt.

fail() {
  echo "FAIL: $*"
  exit 1
}

# expect_file_list LIST_FILE WHAT < paths: fails, showing the difference, unless the paths read from
# stdin are exactly those in LIST_FILE; WHAT names the tree in the message.
expect_file_list() {
  local list=$1 what=$2
  local difference
  if ! difference=$(diff -u <(LC_ALL=C sort "$list") <(LC_ALL=C sort)); then
    fail "$what does not hold exactly the expected files (- expected, + found):
$(tail -n +3 <<< "$difference")"
  fi
}
