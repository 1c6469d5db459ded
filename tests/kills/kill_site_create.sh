#!/usr/bin/env bash
# Kills `tamrel site create` at each of its writes and renames, as a machine that is switched off would stop,
# and checks that the user can then go on: `tamrel site complete` finishes the site, or, where the kill came
# before the site had its ID, a new `tamrel site create` makes it over what was left. Either way the site must
# then hold every file that a new site holds, each database sound, and serve a command. With --sample the
# creation adds the sample data too, which takes three times as many writes.
#
#     kill_site_create.sh BIN_DIRECTORY [--sample] [JOBS]
set -uo pipefail

bin=$1
shift
sample=()
[ "${1:-}" = --sample ] && { sample=(--sample); shift; }
jobs=${1:-8}
export PATH=$bin:$PATH QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kill-site.XXXXXX")
trap 'rm -rf "$work"' EXIT
calls=(pwrite64 write rename renameat2)

# A sanitizer's leak check cannot work in a traced process.
traced() {
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq "$@"
}

sound() {
    local out
    out=$(tamrel db check "$1" 2>&1) && grep -q ' is sound\.' <<<"$out"
}

# What a new site without samples holds: its files, and among them the databases.
export TAMREL_WORKSTATION=$work/pc
mkdir -p "$TAMREL_WORKSTATION"
tamrel site create "$work/plain" --id HQ1 >/dev/null || exit 1
(cd "$work/plain" && find . -type f ! -name '*.pre' ! -name '*.$I?' ! -name '*.LCK' | sort) >"$work/files"
databases=()
while IFS= read -r file; do sound "$work/plain/$file" && databases+=("$file"); done <"$work/files"
[ ${#databases[@]} -gt 3 ] || { echo "found only ${#databases[@]} databases in a new site" >&2; exit 1; }

# One case: a creation killed at the nth call. Prints nothing when it passes.
run_case() {
    local call=$1 n=$2 site=$work/case-$1-$2 out faults=()
    traced -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n" \
        tamrel site create "$site" --id HQ1 ${SAMPLE} >/dev/null 2>&1
    local killed=$?
    echo "$call $n" >>"$work/ran"
    # Past the last call the creation runs through, and what it made is checked all the same.
    if [ "$killed" -eq 0 ]; then
        touch "$work/through-$call"
    else
        echo "$call $n" >>"$work/killed"
        if ! out=$(TAMREL_SITE=$site tamrel site complete 2>&1); then
            grep -q 'tamrel site create' <<<"$out" || faults+=("'site complete' says nothing of what to do: $out")
            out=$(tamrel site create "$site" --id HQ1 ${SAMPLE} 2>&1) ||
                faults+=("neither 'site complete' nor a new 'site create' made a site: $out")
        fi
    fi
    local file
    while IFS= read -r file; do [ -f "$site/$file" ] || faults+=("$file is missing"); done <"$work/files"
    for file in "${databases[@]}"; do
        [ -f "$site/$file" ] && ! sound "$site/$file" &&
            faults+=("$file is not sound: $(tamrel db check "$site/$file" 2>&1)")
    done
    grep -q '^SiteID=HQ1' "$site/console/TADMIN.CFG" 2>/dev/null || faults+=("TADMIN.CFG names no SiteID HQ1")
    out=$(TAMREL_SITE=$site tamrel site complete 2>&1) || faults+=("a second 'site complete' failed: $out")
    out=$(TAMREL_SITE=$site tamrel job list 2>&1) || faults+=("'job list' failed: $out")
    # A finished site is never made again.
    out=$(tamrel site create "$site" --id XYZ 2>&1) && faults+=("a second site was created over the first")
    if [ ${#faults[@]} -gt 0 ]; then
        printf 'FAILED creation killed at %s %s\n' "$call" "$n"
        printf '    %s\n' "${faults[@]}"
    fi
    rm -rf "$site"
}
export -f run_case traced sound
export work SAMPLE="${sample[*]}" DATABASES="$(declare -p databases)"

# N = 1, 2, ... until the creation runs through, a batch at a time.
declare -A kills
for call in "${calls[@]}"; do
    first=1
    until [ -e "$work/through-$call" ]; do
        for n in $(seq "$first" $((first + jobs - 1))); do echo "$call $n"; done |
            xargs -P "$jobs" -n 2 bash -c 'eval "$DATABASES"; run_case "$@"' _ >>"$work/failures"
        first=$((first + jobs))
    done
    kills[$call]=$(grep -c "^$call " "$work/killed")
done

cases=$(wc -l <"$work/ran")
failed=$(grep -c '^FAILED' "$work/failures")
cat "$work/failures" >&2
summary=$(for call in "${calls[@]}"; do printf '%s %s, ' "$call" "${kills[$call]}"; done)
echo "$((cases - failed)) passed, $failed failed, of $cases creations killed at ${summary%, } and run through"
[ "${kills[pwrite64]}" -gt 0 ] && [ "$failed" -eq 0 ]
