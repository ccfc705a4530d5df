#!/usr/bin/env bash
# Checks the direction of the plug-in's layers from the #include lines of
# src/: no file includes a layer above its own, and nothing in src/ includes
# the suite around the plug-in. The rule goes by folder, so a folder added
# later is checked from its first file, and a folder the rule does not know
# is refused until it is given its place here.
#
#   platform <- util + env <- lang, controls <- forms/framework <- notify
#            <- forms/batch <- jobs <- plugin
#   (the notification dialogs stand on the base form and the job form's
#   lookup window, and the option form opens them)
#   view: the UI model only (platform/ui with the platform/core it is built on,
#         and controls); nothing in the model includes the view.
#
# Usage: scripts/check_layers.sh [source dir]   (exit 1 on any violation)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
src="$root/src"

# The folders a file of each layer may include (prefixes of include paths).
allowed_for() {
  case "$1" in
    platform) echo "platform" ;;
    util) echo "platform util env" ;;
    lang) echo "platform util env lang" ;;
    controls) echo "platform util env controls" ;;
    forms/framework) echo "platform util env lang controls forms/framework" ;;
    notify) echo "platform util env lang controls forms/framework notify" ;;
    forms/batch) echo "platform util env lang controls notify forms/framework forms/batch" ;;
    jobs) echo "platform util env lang controls notify forms jobs" ;;
    plugin) echo "platform util env lang controls notify forms jobs plugin" ;;
    view) echo "platform/ui platform/core controls view" ;;
  esac
}

# The layer of a file, from its path below src/; empty for a folder the rule
# does not know.
layer_of() {
  case "$1" in
    platform/*) echo platform ;;
    util/* | env/*) echo util ;;
    lang/*) echo lang ;;
    controls/*) echo controls ;;
    notify/*) echo notify ;;
    forms/framework/*) echo forms/framework ;;
    forms/batch/*) echo forms/batch ;;
    jobs/*) echo jobs ;;
    plugin/*) echo plugin ;;
    view/*) echo view ;;
    *) echo "" ;;
  esac
}

# Whether an include path names a folder of src/ (or the suite) at all;
# anything else is a system or outside library's header.
names_project_folder() {
  case "$1" in
    platform/* | util/* | env/* | lang/* | controls/* | notify/* | forms/* | jobs/* | plugin/* | view/* | suite/*) return 0 ;;
    *) return 1 ;;
  esac
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'

status=0
fail() {
  echo "layering: $1" >&2
  status=1
}

while IFS= read -r -d '' file; do
  rel=${file#"$src/"}
  layer=$(layer_of "$rel")
  if [[ -z $layer ]]; then
    fail "$rel: src/${rel%%/*}/ is no layer the rule knows (give it its place in scripts/check_layers.sh)"
    continue
  fi
  read -r -a allowed <<<"$(allowed_for "$layer")"
  dir=$(dirname "$file")
  while IFS= read -r line; do
    [[ $line =~ $include_re ]] || continue
    kind=${BASH_REMATCH[1]} path=${BASH_REMATCH[2]}
    # A header beside the file belongs to its own folder.
    [[ $kind == '"' && -e "$dir/$path" && $path != */* ]] && continue
    if ! names_project_folder "$path"; then
      [[ $kind == '"' ]] && fail "$rel includes \"$path\", which is in no folder of src/"
      continue
    fi
    ok=0
    for prefix in "${allowed[@]}"; do
      [[ $path == "$prefix"/* ]] && ok=1 && break
    done
    ((ok)) || fail "$rel ($layer) includes $path, which its layer may not see"
  done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.cc' \) -print0 | sort -z)

exit $status
