#!/usr/bin/env bash
# Kills `tamrel job add` and `tamrel distribute` at each of their writes, as a workstation that is switched off
# would stop, and the user who then puts a half-made change back at each of its own, and checks what the next
# user sees: the queue as it was before the change or as it is after it, never a part of it. Then the next
# change must succeed, the job must run once and be logged once, and its undo must work.
#
#     kill_writers.sh BIN_DIRECTORY
set -uo pipefail

bin=$1
export PATH=$bin:$PATH
work=$(mktemp -d "${TMPDIR:-/var/tmp}/kill-writers.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A kill between the write-in-progress marker and its clearing leaves a change half written, which the engine
# puts back for the next user; a kill between two changes leaves nothing half done. Neither may leave anything
# for anyone to trip on.
passed=0 failed=0
case_faults=()

fault() { case_faults+=("$*"); }

# Runs a command that has to succeed, and keeps its output in $out.
must() {
    if ! out=$("$@" 2>&1); then
        fault "'$*' failed: $(tr '\n' ' ' <<<"$out")"
        return 1
    fi
}

# Ends a case: a pass or a failure, which says whether the kill fell inside a change.
verdict() {
    local name=$1 inside_a_change=$2
    if [ ${#case_faults[@]} -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED %s%s\n' "$name" "$([ "$inside_a_change" = yes ] && echo ', inside a change')" >&2
        printf '    %s\n' "${case_faults[@]}" >&2
    fi
    case_faults=()
}

# A sanitizer's leak check cannot work in a traced process.
traced() {
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq "$@"
}

# Traces a command that nothing stops. $writes becomes the number of its writes, and inside[n] says whether a
# kill at write n finds a database between its write-in-progress marker and the marker's clearing.
trace_writes() {
    traced -o "$work/trace" -e trace=pwrite64 "$@" >/dev/null 2>&1
    writes=0
    inside=()
    local marked=no line
    while IFS= read -r line; do
        writes=$((writes + 1))
        inside[writes]=$marked
        case $line in
        *'"\2753", 2, 4082)'*) marked=yes ;;
        *'"\0\0", 2, 4082)'*) marked=no ;;
        esac
    done < <(grep 'pwrite64(' "$work/trace")
}

killed_at() {
    local n=$1
    shift
    killed_in pwrite64 "$n" "$@"
}

# Kills a command at the nth time that it makes the system call.
killed_in() {
    local call=$1 n=$2
    shift 2
    (traced -o /dev/null -e inject="$call":signal=KILL:when="$n" "$@" >/dev/null 2>&1; true) 2>/dev/null
}

# Leaves in $calls how often a command that nothing stops makes the system call.
count_calls() {
    local call=$1
    shift
    traced -o "$work/trace" -e trace="$call" "$@" >/dev/null 2>&1
    calls=$(grep -cE "(^|[ ])$call\(" "$work/trace")
}

fresh() {
    rm -rf "$work/site" "$work/pc1"
    cp -a "$1/site" "$1/pc1" "$work/"
}

# Leaves the number of records in $records.
queue_is_sound() {
    records=
    must tamrel db check "$TAMREL_SITE/data/TADMIN.TDQ" || return
    grep -q ' is sound\.' <<<"$out" || fault "check: $(tr '\n' ' ' <<<"$out")"
    records=$(sed -n 's/.*Records: \([0-9]*\).*/\1/p' <<<"$out")
}

export TAMREL_SITE=$work/site TAMREL_WORKSTATION=$work/pc1
user=$(id -un | tr '[:lower:]' '[:upper:]')
tamrel site create "$TAMREL_SITE" --id HQ1 >/dev/null || exit 1
mkdir -p "$work/kit/sub" "$TAMREL_WORKSTATION"
printf 'one\r\n' >"$work/kit/a.txt"
printf 'two\r\n' >"$work/kit/sub/b.txt"
printf 'FILES=20\r\n' >"$TAMREL_WORKSTATION/CONFIG.SYS"
cat >"$work/job.ini" <<INI
[Job]
Title=Kit
Users=$user
Start=2020-01-02 09:00
[Copy]
Tree=$work/kit
To=$TAMREL_WORKSTATION/KIT
[ReplaceLine]
File=$TAMREL_WORKSTATION/CONFIG.SYS
Find=FILES=20
Text=FILES=60
INI

mkdir "$work/empty" "$work/queued"
cp -a "$work/site" "$work/pc1" "$work/empty/"
before=$(tamrel job list --brief)
queue_is_sound
records_before=$records
trace_writes tamrel job add "$work/job.ini"
add_writes=$writes
add_inside=()
for n in "${!inside[@]}"; do add_inside[n]=${inside[n]}; done
after=$(tamrel job list --brief)
queue_is_sound
records_after=$records
job=$(sed -n 's/^Job \([0-9]*\):.*/\1/p' <<<"$after" | head -1)
cp -a "$work/site" "$work/pc1" "$work/queued/"
[ "$add_writes" -gt 0 ] && [ -n "$job" ] || { echo "tamrel job add did not queue the job" >&2; exit 1; }

# What the next user sees after a `tamrel job add` that was killed: no job, or the whole job.
for n in $(seq 1 "$add_writes"); do
    fresh "$work/empty"
    killed_at "$n" tamrel job add "$work/job.ini"
    queue_is_sound
    [ "$records" = "$records_before" ] || [ "$records" = "$records_after" ] ||
        fault "the queue holds $records records, neither $records_before nor $records_after"
    if must tamrel job list --brief; then
        [ "$out" = "$before" ] || [ "$out" = "$after" ] || fault "the queue shows a part of the job: $out"
    fi
    must tamrel job add "$work/job.ini"
    if must tamrel distribute; then
        must tamrel distribute && [ "$out" = "No job is due." ] || fault "a job is offered again: $out"
    fi
    verdict "job add killed at write $n of $add_writes" "${add_inside[n]}"
done

# Whoever puts a dead writer's change back may die too, at any of its writes: then the next user puts it
# back, and nothing of either change is left half done. The first writer dies halfway through its change.
inside_writes=()
for n in "${!add_inside[@]}"; do [ "${add_inside[n]}" = yes ] && inside_writes+=("$n"); done
fresh "$work/empty"
killed_at "${inside_writes[${#inside_writes[@]} / 2]}" tamrel job add "$work/job.ini"
[ "$(od -An -tx1 -j4082 -N2 "$TAMREL_SITE/data/TADMIN.TDQ")" = " bd 33" ] && [ -s "$TAMREL_SITE/data/TADMIN.TDQ.pre" ] ||
    { echo "tamrel job add did not die inside its change" >&2; exit 1; }
mkdir "$work/dead"
cp -a "$work/site" "$work/pc1" "$work/dead/"
trace_writes tamrel job add "$work/job.ini"
recovery_writes=$writes
for n in $(seq 1 "$recovery_writes"); do
    fresh "$work/dead"
    killed_at "$n" tamrel job add "$work/job.ini"
    queue_is_sound
    [ "$records" = "$records_before" ] || [ "$records" = "$records_after" ] ||
        fault "the queue holds $records records, neither $records_before nor $records_after"
    if must tamrel job list --brief; then
        [ "$out" = "$before" ] || [ "$out" = "$after" ] || fault "the queue shows a part of a job: $out"
    fi
    must tamrel job add "$work/job.ini"
    verdict "job add killed at write $n of $recovery_writes, after another died inside its change" no
done

# What the next run sees after a `tamrel distribute` that was killed: the job under way, or done and logged.
# Either way it is done once, logged once, and can be undone.
fresh "$work/queued"
trace_writes tamrel distribute
run_writes=$writes
for n in $(seq 1 "$run_writes"); do
    fresh "$work/queued"
    killed_at "$n" tamrel distribute
    queue_is_sound
    must tamrel job list --brief
    if must tamrel distribute; then
        must tamrel distribute && [ "$out" = "No job is due." ] || fault "the job is offered again: $out"
    fi
    if must tamrel job list "$job"; then
        completions=$(grep -c 'Job Completed Successfully' <<<"$out")
        [ "$completions" -eq 1 ] || fault "$completions completions logged: $out"
        # A run that has begun ends with its outcome, or the next run finds it unfinished.
        starts=$(grep -c 'Start of Job' <<<"$out")
        unfinished=$(grep -c 'Incomplete Job Detected' <<<"$out")
        [ "$starts" -eq $((unfinished + 1)) ] || fault "$starts runs, $unfinished found unfinished: $out"
    fi
    [ "$(cat "$TAMREL_WORKSTATION/KIT/sub/b.txt" 2>/dev/null)" = $'two\r' ] || fault "the kit was not copied"
    [ "$(cat "$TAMREL_WORKSTATION/CONFIG.SYS")" = $'FILES=60\r' ] || fault "CONFIG.SYS was not edited"
    if must tamrel job undo "$job" && must tamrel distribute; then
        grep -q 'Undo Complete' <<<"$out" || fault "the undo did not complete: $out"
        [ "$(cat "$TAMREL_WORKSTATION/CONFIG.SYS")" = $'FILES=20\r' ] || fault "CONFIG.SYS was not put back"
        must tamrel job list "$job"
        while read -r copied; do
            [ ! -e "$copied" ] || fault "the undo left $copied"
        done < <(sed -n 's/.*Copy *Z:\(.*\) (undone)$/\1/p' <<<"$out" | tr '\\' /)
        # Nor anything that the killed run made: each file and directory is logged before it is made.
        left=$(find "$TAMREL_WORKSTATION/KIT" 2>/dev/null)
        [ -z "$left" ] || fault "the undo left $(tr '\n' ' ' <<<"$left")"
    fi
    verdict "distribute killed at write $n of $run_writes" "${inside[n]}"
done

# Files of one directory are written first, and then logged together before any of them is put in place. A
# run killed at any step has logged every file that it put in place, and every backup that it made: the old
# file that one of them replaces stays until its backup is logged and made. The next run removes what the dead
# one left half made, copies them all, and the undo leaves the directory as it was.
mkdir -p "$work/batch" "$work/empty/pc1/APPS"
for name in a b c d; do printf '%s new\r\n' "$name" >"$work/batch/$name.txt"; done
printf 'c old\r\n' >"$work/empty/pc1/APPS/c.txt"
# Somebody's own file that looks like a draft is never taken for one.
printf 'mine\r\n' >"$work/empty/pc1/APPS/~DF1A2B.TMP"
cat >"$work/batch.ini" <<INI
[Job]
Title=Batch
Users=$user
Start=2020-01-02 09:00
Backups=Yes
[Copy]
From=$work/batch/*.*
To=$TAMREL_WORKSTATION/APPS
Options=Replace
INI
fresh "$work/empty"
tamrel job add "$work/batch.ini" >/dev/null || exit 1
batch_job=$(tamrel job list --brief | sed -n 's/^Job \([0-9]*\): Batch.*/\1/p')
mkdir "$work/batched"
cp -a "$work/site" "$work/pc1" "$work/batched/"
apps=$TAMREL_WORKSTATION/APPS

# What the killed run leaves: each file that is in place is logged, and the old c.txt is either in its place
# or in a backup that the log names. A backup that the log does not name is one that no undo would find.
killed_batch_is_sound() {
    must tamrel job list "$batch_job" || return
    for name in a b c d; do
        [ "$(cat "$apps/$name.txt" 2>/dev/null)" = "$name new"$'\r' ] || continue
        grep -q "Copy  *Z:.*APPS.$name\.txt" <<<"$out" || fault "$name.txt is in place, but not logged: $out"
    done
    local backup
    for backup in "$apps"/c.[0-9][0-9][0-9]; do
        [ -e "$backup" ] || continue
        grep -q "APPS.c\.txt (backup \.${backup##*.})" <<<"$out" || fault "${backup##*/} is not logged: $out"
    done
    if [ "$(cat "$apps/c.txt" 2>/dev/null)" != $'c old\r' ]; then
        local logged
        logged=$(sed -n 's/.*APPS.c\.txt (backup \.\([0-9]*\))$/\1/p' <<<"$out" | tail -1)
        [ -n "$logged" ] && [ "$(cat "$apps/c.$logged" 2>/dev/null)" = $'c old\r' ] ||
            fault "the old c.txt is neither in place nor in a logged backup: $out"
    fi
}

# The next run leaves nothing half made, and the undo nothing of the job's.
next_batch_run_is_sound() {
    if must tamrel distribute; then
        left=$(cd "$apps" && ls | grep -x -e '~.*\.TMP' | grep -v -x '~DF1A2B.TMP')
        [ -z "$left" ] || fault "the next run left $(tr '\n' ' ' <<<"$left")"
        must tamrel distribute && [ "$out" = "No job is due." ] || fault "the job is offered again: $out"
    fi
    for name in a b c d; do
        [ "$(cat "$apps/$name.txt" 2>/dev/null)" = "$name new"$'\r' ] || fault "$name.txt was not copied"
    done
    if must tamrel job undo "$batch_job" && must tamrel distribute; then
        grep -q 'Undo Complete' <<<"$out" || fault "the undo did not complete: $out"
        [ "$(cat "$apps/c.txt")" = $'c old\r' ] || fault "c.txt was not put back"
        [ "$(cat "$apps/~DF1A2B.TMP" 2>/dev/null)" = $'mine\r' ] || fault "somebody's ~DF1A2B.TMP is gone"
        left=$(cd "$apps" && ls | grep -v -x -e c.txt -e '~DF1A2B.TMP')
        [ -z "$left" ] || fault "the undo left $(tr '\n' ' ' <<<"$left")"
    fi
    left=$(cd "$TAMREL_WORKSTATION/c/WINDOWS" 2>/dev/null && ls | grep -i -x 'DRFT.*\.LST')
    [ -z "$left" ] || fault "the lists of drafts stay: $(tr '\n' ' ' <<<"$left")"
}

trace_writes tamrel distribute
batch_writes=$writes
for n in $(seq 1 "$batch_writes"); do
    fresh "$work/batched"
    killed_at "$n" tamrel distribute
    queue_is_sound
    killed_batch_is_sound
    next_batch_run_is_sound
    verdict "distribute of a batch killed at write $n of $batch_writes" "${inside[n]}"
done

# The steps on the files themselves: writing a list, copying, linking, renaming and removing.
for call in write copy_file_range link linkat rename renameat renameat2 unlink unlinkat; do
    fresh "$work/batched"
    count_calls "$call" tamrel distribute
    for n in $(seq 1 "$calls"); do
        fresh "$work/batched"
        killed_in "$call" "$n" tamrel distribute
        queue_is_sound
        killed_batch_is_sound
        next_batch_run_is_sound
        verdict "distribute of a batch killed at $call $n of $calls" no
    done
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
