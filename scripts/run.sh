#!/usr/bin/env bash
# Runs the customs data-capture job end to end on the embedded default: a
# fresh suite home (registry file, profiles, SQLite database with demo data,
# the job library in the download store), the client shell loading
# VTAJ52C.so with the application server in its own process: first direct
# processing (which fetches the job library into the server's package
# folder), then a background submission that the server's queue runs.
# Usage: scripts/run.sh [--edition full|basic|minimal] [vtaj52-host options]
# --edition makes the suite home for that edition of the plug-in, which the
# client shell then loads (default: the full one, as the build installs it).
# The other arguments go to both runs of the client shell (vtaj52-host --help).
set -euo pipefail
cd "$(dirname "$0")/.."
edition=
if [[ ${1:-} == --edition ]]; then
  [[ $# -ge 2 ]] || { echo "run.sh: --edition needs full, basic or minimal" >&2; exit 1; }
  edition=$2
  shift 2
fi
case $edition in
  "" | full) plugin=VTAJ52C ;;
  basic | minimal) plugin=VTAJ52C_$edition ;;
  *) echo "run.sh: --edition needs full, basic or minimal" >&2; exit 1 ;;
esac
scripts/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zbinfo vtaj52-suite-home vtaj52-host vtaj52-appserver \
  ReportCounterS PilvoWorkCenter VTAJ52S "$plugin" ZBDownLoad ZeRudU5 Zblanguage MultiLanguage >/dev/null
bin=build/default/bin

say() { printf '\n== %s\n' "$*"; }

say "the platform layer on this machine"
"$bin/zbinfo"

home=$(mktemp -d "${TMPDIR:-/tmp}/vtaj52-home.XXXXXX")/home
say "a fresh suite home in $home${edition:+ for the $edition edition of the plug-in}"
"$bin/vtaj52-suite-home" ${edition:+--edition "$edition"} "$home"
export ZB_REGISTRY="$home/registry.ini"
db="$home/server/suite.db"

say "direct processing: the customs job for July to December 2026, handbook B12345678901,"
echo "   five of the six transaction kinds, run at once in this process (run mode 5);"
if [[ $edition == minimal ]]; then
  echo "   this edition fetches no job library: the suite home put it into the server's package folder"
else
  echo "   the job library is fetched from the download store into the server's package folder"
fi
"$bin/vtaj52-host" --range sp01=2026/07/01,2026/12/31 --list SP03=B12345678901 --set chk02f=N --run-mode 5 "$@"

run=$(sqlite3 "$db" "SELECT JOBID FROM ZBJOBS WHERE JOBKIND = 'R' ORDER BY JOBID DESC LIMIT 1")
say "what the run captured (job $run), by month and transaction kind"
sqlite3 -header -column "$db" \
  "SELECT substr(TC005, 1, 6) AS month, TC006 AS kind, COUNT(*) AS rows, SUM(TC011) AS quantity
   FROM CUSTC WHERE TC001 = '$run' GROUP BY month, kind ORDER BY month, kind"

say "background processing: the same conditions (the dates typed backwards), into the work queue"
"$bin/vtaj52-host" --range sp01=2026/12/31,2026/07/01 --list SP03=B12345678901 --set chk02f=N "$@"

say "the queued job as the application server stored it (the dates put in order)"
job=$(sqlite3 "$db" "SELECT JOBID FROM ZBJOBS WHERE JOBKIND = 'Q' ORDER BY JOBID DESC LIMIT 1")
"$bin/vtaj52-appserver" show "$job"

say "the application server runs what is due once, with the job library now in its package folder"
echo "   (vtaj52-appserver run; 'vtaj52-appserver serve' does it as a daemon)"
"$bin/vtaj52-appserver" run
"$bin/vtaj52-appserver" jobs
"$bin/vtaj52-appserver" runs "$job"

say "the notification message the run left for its receivers (message queue ADMTC)"
[[ $edition == basic || $edition == minimal ]] && echo "   (none: the $edition edition writes no notification messages)"
sqlite3 -header -column "$db" "SELECT TC001 AS number, TC002 AS sender, TC006 AS title, TC008 AS text FROM ADMTC"

say "the job's record on the server"
sqlite3 -header -column "$db" "SELECT JOBID, JOBKIND, STATUS, MESSAGES FROM ZBJOBS ORDER BY JOBID"
