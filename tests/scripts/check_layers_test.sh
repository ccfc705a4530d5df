#!/usr/bin/env bash
# The layering check on small trees of its own: a tree that keeps the rule
# passes; each kind of breach, in folders that exist and in those still to
# come (forms/batch, jobs, view), is named and fails the check.
#
# Usage: tests/scripts/check_layers_test.sh <source dir>
set -euo pipefail
check="$1/scripts/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() {  # put <file below src/> <line>...
  mkdir -p "$(dirname "$tree/src/$1")"
  local file=$1
  shift
  printf '%s\n' "$@" >"$tree/src/$file"
}

failures=0
expect() {  # expect <pass|fail> <what> [message the check must print]
  local output rc=0
  output=$("$check" "$tree" 2>&1) || rc=$?
  if [[ $1 == pass && $rc -ne 0 ]] || [[ $1 == fail && $rc -eq 0 ]] || [[ -n ${3:-} && $output != *"$3"* ]]; then
    echo "FAILED: $2 (exit $rc)"
    echo "$output"
    failures=$((failures + 1))
  fi
}

put platform/core/Object.h '#include <string>'
put util/LibStrs.h '#include "platform/core/Object.h"'
put env/AlertLog.cpp '#include "util/LibStrs.h"' '#include "AlertLog.h"'
put env/AlertLog.h ''
put lang/CodeConverter.h '#include "env/AlertLog.h"'
put controls/SelectPnl.h '#include "util/LibStrs.h"'
put forms/framework/BaseGene.h '#include "lang/CodeConverter.h"' '#include "controls/SelectPnl.h"'
put notify/Receivers.h '#include "forms/framework/BaseGene.h"'
put forms/batch/BaseOpt.h '#include "forms/framework/BaseGene.h"' '#include "notify/Receivers.h"'
put jobs/VTAJ52/VTAJ52CF.h '#include "forms/batch/BaseOpt.h"'
put plugin/Export.cpp '#include "jobs/VTAJ52/VTAJ52CF.h"' '#include <vector>'
put view/Window.cpp '#include "platform/ui/Forms.h"' '#include "controls/SelectPnl.h"' '#include <QWidget>'
expect pass "a tree that keeps the rule"

breach() {  # breach <file> <include> <message>
  put "$1" "#include $2"
  expect fail "$1 including $2" "$3"
  rm "$tree/src/$1"
}
breach controls/Panel.cpp '"lang/CodeConverter.h"' "controls/Panel.cpp (controls) includes lang/CodeConverter.h"
breach lang/Conv.cpp '"controls/SelectPnl.h"' "lang/Conv.cpp (lang) includes controls/SelectPnl.h"
breach util/Dates.cpp '"forms/framework/BaseGene.h"' "includes forms/framework/BaseGene.h"
breach forms/framework/Gene.cpp '"forms/batch/BaseOpt.h"' "includes forms/batch/BaseOpt.h"
breach forms/framework/Plans.cpp '"notify/Receivers.h"' "includes notify/Receivers.h"
breach notify/Portal.cpp '"forms/batch/BaseOpt.h"' "notify/Portal.cpp (notify) includes forms/batch/BaseOpt.h"
breach forms/batch/Batch.cpp '"jobs/VTAJ52/VTAJ52CF.h"' "includes jobs/VTAJ52/VTAJ52CF.h"
breach jobs/VTAJ52/Job.cpp '"plugin/Export.h"' "includes plugin/Export.h"
breach view/View.cpp '"util/LibStrs.h"' "view/View.cpp (view) includes util/LibStrs.h"
breach controls/Seen.cpp '"view/Window.h"' "includes view/Window.h"
breach plugin/Host.cpp '"appserver/Server.h"' "which is in no folder of src/"
breach plugin/Suite.cpp '<suite/host/Host.h>' "includes suite/host/Host.h"
breach tools/Tool.cpp '"util/LibStrs.h"' "src/tools/ is no layer the rule knows"

if ((failures)); then
  echo "$failures case(s) failed"
  exit 1
fi
echo "layering rule: all cases behave"
