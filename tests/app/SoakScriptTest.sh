#!/usr/bin/env bash
# scripts/soak against a stand-in for the game that prints the level and heap lines the real one
# prints, one behaviour per case: what the soak must pass and what it must fail, with its reason.
#
#   SoakScriptTest.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-soak-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The stand-in: SOAK_FAKE says how it behaves over the --levels it is asked for.
cat > "$work/game" <<'GAME'
#!/usr/bin/env bash
levels=0
while [ $# -gt 0 ]; do
  case "$1" in --levels) levels="$2"; shift 2 ;; *) shift ;; esac
done
heap=30000000
for level in $(seq 1 "$levels"); do
  case "$SOAK_FAKE" in
    grows) heap=$((heap + 100000)) ;;                       # 100 kB kept by every level
    warm-up) [ "$level" -eq 3 ] && heap=$((heap + 5000000)) ;; # a cache filled once, after two levels
    hangs) [ "$level" -eq 4 ] && exec sleep 30 ;;
    sanitizer) [ "$level" -eq 3 ] && { echo "==1==ERROR: AddressSanitizer: heap-use-after-free" >&2; exit 1; } ;;
    stops) [ "$level" -eq 5 ] && exit 0 ;;
  esac
  echo "level $level succeeded in 100 frames"
  echo "heap $heap bytes in use"
  sleep 0.05
done
GAME
chmod +x "$work/game"

failures=0
# behaviour | levels | extra options | expected exit | text the output must hold
while IFS='|' read -r behaviour levels extra expected text; do
  set +e
  output=$(SOAK_FAKE="$behaviour" "$source_dir/scripts/soak" --binary "$work/game" --levels "$levels" $extra 2>&1)
  status=$?
  set -e
  if [ "$status" -ne "$expected" ] || ! grep -qF -- "$text" <<< "$output"; then
    echo "FAILED: $behaviour: expected exit $expected with \"$text\", got exit $status:"
    echo "$output" | tail -8
    failures=$((failures + 1))
  else
    echo "ok: $behaviour"
  fi
done <<'CASES'
flat|30||0|live heap: 29296 KiB in the first tenth of the levels after 2 of warm-up, 29296 KiB in the last (growth 0 KiB)
grows|30||1|the live heap grew by 2539 KiB (more than 1 MiB) between the first and the last tenth
warm-up|30||0|soak: passed
warm-up|30|--warm-up 0|1|the live heap grew by
hangs|10|--level-seconds 2|1|level 4 neither succeeded nor failed within 2 s
sanitizer|10||1|a sanitizer reported:
stops|10||1|only 4 of 10 levels finished
flat|2||0|memory growth not judged: fewer than two levels after the warm-up of 2
CASES
[ "$failures" -eq 0 ]
