#!/usr/bin/env bash
# Runs the customs data-capture job end to end on the embedded default: a
# fresh suite home (registry file, profiles, SQLite database with demo data,
# the job library in the download store), the client shell loading
# VTAJ52C.so with the application server in its own process: first direct
# processing (which fetches the job library into the server's package
# folder), then a background submission that the server's queue runs.
# Arguments go to both runs of the client shell (vtaj52-host --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zbinfo vtaj52-suite-home vtaj52-host vtaj52-appserver \
  ReportCounterS PilvoWorkCenter VTAJ52S VTAJ52C ZBDownLoad ZeRudU5 Zblanguage MultiLanguage >/dev/null
bin=build/default/bin

say() { printf '\n== %s\n' "$*"; }

say "the platform layer on this machine"
"$bin/zbinfo"

home=$(mktemp -d "${TMPDIR:-/tmp}/vtaj52-home.XXXXXX")/home
say "a fresh suite home in $home"
"$bin/vtaj52-suite-home" "$home"
export ZB_REGISTRY="$home/registry.ini"
db="$home/server/suite.db"

say "direct processing: the same conditions, run at once in this process (run mode 5);"
echo "   the job library is fetched from the download store into the server's package folder"
"$bin/vtaj52-host" --range sp01=2026/07/01,2026/12/31 --list SP03=B12345678901 --set chk02f=N --run-mode 5 "$@"

run=$(sqlite3 "$db" "SELECT JOBID FROM ZBJOBS WHERE JOBKIND = 'R' ORDER BY JOBID DESC LIMIT 1")
say "what the run captured (job $run), by month and transaction kind"
sqlite3 -header -column "$db" \
  "SELECT substr(TC005, 1, 6) AS month, TC006 AS kind, COUNT(*) AS rows, SUM(TC011) AS quantity
   FROM CUSTC WHERE TC001 = '$run' GROUP BY month, kind ORDER BY month, kind"

say "background processing: the customs job for July to December 2026 (typed backwards),"
echo "   handbook B12345678901, five of the six transaction kinds, into the work queue"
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
sqlite3 -header -column "$db" "SELECT TC001 AS number, TC002 AS sender, TC006 AS title, TC008 AS text FROM ADMTC"

say "the job's record on the server"
sqlite3 -header -column "$db" "SELECT JOBID, JOBKIND, STATUS, MESSAGES FROM ZBJOBS ORDER BY JOBID"
