#!/usr/bin/env bash
# Kills the metering agent at each of its writes while it grants and releases the licence of a `tamrel run`,
# as a workstation that is switched off would stop, and checks what the next user sees: both databases sound,
# the licence database with the context or without it, never a part of it, and the next start granted.
#
#     kill_agent.sh BIN_DIRECTORY
set -uo pipefail

bin=$1
export PATH=$bin:$PATH QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kill-agent.XXXXXX")
agent=
trap '[ -n "$agent" ] && kill -KILL "$agent" 2>/dev/null; rm -rf "$work"' EXIT

passed=0 failed=0
case_faults=()
fault() { case_faults+=("$*"); }

# Starts the agent and waits until it answers; a start that it meters is granted and released meanwhile.
start_agent() {
    # Not a job of this shell, which would tell of each kill.
    agent=$( (tanodew /HIDDEN >/dev/null 2>&1 & echo $!) )
    local tries
    for tries in $(seq 100); do
        if out=$(tamrel run "$program" 0 2>&1) && ! grep -q 'No metering agent' <<<"$out"; then return 0; fi
        sleep 0.2
    done
    fault "the agent did not answer: $out"
    return 1
}

stop_agent() {
    kill -TERM "$agent" 2>/dev/null
    local tries
    for tries in $(seq 50); do kill -0 "$agent" 2>/dev/null && sleep 0.1; done
    agent=
}

# Traces the agent, as it is, through one metered start.
traced_start() {
    strace -f -qq -p "$agent" "$@" &
    local tracer=$!
    sleep 1
    timeout 60 tamrel run "$program" 0 >/dev/null 2>&1
    sleep 0.5
    kill -INT "$tracer" 2>/dev/null
    wait "$tracer" 2>/dev/null
}

# Leaves the number of records in $records.
is_sound() {
    records=
    if ! out=$(tamrel db check "$TAMREL_SITE/data/$1" 2>&1) || ! grep -q ' is sound\.' <<<"$out"; then
        fault "check of $1: $(tr '\n' ' ' <<<"$out")"
        return
    fi
    records=$(sed -n 's/.*Records: \([0-9]*\).*/\1/p' <<<"$out")
}

export TAMREL_SITE=$work/template/site TAMREL_WORKSTATION=$work/template/pc1
mkdir -p "$TAMREL_WORKSTATION"
tamrel site create "$TAMREL_SITE" --id HQ1 --sample >/dev/null || exit 1
program=$TAMREL_SITE/shares/apps/editor
start_agent || { printf '%s\n' "${case_faults[@]}" >&2; exit 1; }
is_sound TADMIN.LIC
idle_records=$records
traced_start -o "$work/trace" -e trace=pwrite64
stop_agent
writes=$(grep -c 'pwrite64(' "$work/trace")
[ "$writes" -gt 0 ] || { echo "the agent wrote nothing for a metered start" >&2; exit 1; }

for n in $(seq 1 "$writes"); do
    rm -rf "$work/now"
    cp -a "$work/template" "$work/now"
    export TAMREL_SITE=$work/now/site TAMREL_WORKSTATION=$work/now/pc1
    program=$TAMREL_SITE/shares/apps/editor
    if start_agent; then
        traced_start -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when="$n"
        stop_agent
        is_sound LICENSE.LOG
        is_sound TADMIN.LIC
        # The grant adds the context and the release removes it; each is one change.
        [ -z "$records" ] || [ "$records" -eq "$idle_records" ] || [ "$records" -eq $((idle_records + 1)) ] ||
            fault "the licence database holds $records records, neither $idle_records nor one more"
        # The next user: another start of the agent, whose first start is granted.
        if start_agent; then
            grep -qi 'denied\|fail' <<<"$out" && fault "the next start: $out"
            stop_agent
        fi
        is_sound TADMIN.LIC
        [ "$(od -An -tx1 -j4082 -N2 "$TAMREL_SITE/data/TADMIN.LIC")" = " 00 00" ] ||
            fault "the write-in-progress marker is still set"
    fi
    if [ ${#case_faults[@]} -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED agent killed at write %s of %s\n' "$n" "$writes" >&2
        printf '    %s\n' "${case_faults[@]}" >&2
        case_faults=()
    fi
done

echo "$passed passed, $failed failed, of $writes writes"
[ "$failed" -eq 0 ]
