# Shared by the test bed's host-side scripts: finding the guest's kernel, making its initramfs, and starting
# guests. Sourced, not run.
#
# A guest is Debian's own kernel booted by QEMU over this machine's root file system (see init). Nothing in a
# guest reaches any network but loopback and the private links that QEMU makes between the guests over
# TCP sockets on 127.0.0.1.

fsbed_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The test that takes ten minutes on the emulated servers, with its seconds there. ctest starts it first (see
# run_tests in guest), so that it ends with the rest instead of after them. Only it: the other long ones, the
# scenario and the contending stations, slow one another down when they all start together.
# shellcheck disable=SC2034
fsbed_long_tests="vellsl.WorkstationsTest.ADeathAtAnyWriteIsHealed:600"

# The newest installed kernel whose modules are installed too (the host's own kernel may be another).
fsbed_kernel_version() {
    local image version found=
    for image in /boot/vmlinuz-*; do
        version=${image#/boot/vmlinuz-}
        [ -d "/lib/modules/$version/kernel" ] && found=$version
    done
    [ -n "$found" ] || { echo "No kernel with its modules under /boot; install linux-image-amd64." >&2; return 1; }
    echo "$found"
}

# fsbed_make_initramfs VERSION FILE: busybox, the init script and the modules it needs to reach the root.
fsbed_make_initramfs() {
    local version=$1 out=$2 tree module
    tree=$(mktemp -d)
    mkdir -p "$tree"/{bin,dev,proc,sys,modules}
    cp /bin/busybox "$tree/bin/busybox"
    cp "$fsbed_here/init" "$tree/init"
    # modprobe lists each module after the ones it needs; keep that order and load each once.
    for module in virtio_pci virtio_blk virtio_net 9pnet_virtio 9p overlay; do
        modprobe --show-depends -S "$version" "$module" | awk '$1 == "insmod" { print $2 }'
    done | awk '!seen[$0]++' | while read -r module; do
        case $module in
        *.ko) cp "$module" "$tree/modules/" ;;
        *.ko.xz) xz -dc "$module" > "$tree/modules/$(basename "$module" .xz)" ;;
        *.ko.zst) zstd -qdc "$module" > "$tree/modules/$(basename "$module" .zst)" ;;
        esac
        basename "${module%.xz}" | sed 's/\.zst$//' >> "$tree/modules.order"
    done
    (cd "$tree" && find . | cpio --quiet -o -H newc | gzip -1) > "$out"
    rm -rf "$tree"
}

# KVM is used where it boots this kernel. Where KVM is itself nested it may hang the kernel before it prints
# anything, so a short trial boot decides, and software emulation takes over otherwise. FSBED_ACCEL=kvm or
# FSBED_ACCEL=tcg skips the trial.
fsbed_choose_accel() {
    local bed=$1 kernel=$2 initrd=$3
    case ${FSBED_ACCEL:-auto} in
    kvm | tcg) echo "$FSBED_ACCEL"; return ;;
    esac
    if [ ! -w /dev/kvm ]; then echo tcg; return; fi
    local trial="$bed/accel-trial"
    mkdir -p "$trial"
    printf '#!/bin/bash\necho o > /proc/sysrq-trigger\n' > "$trial/start"
    if timeout 20 qemu-system-x86_64 -accel kvm -cpu host -m 512 -smp 1 -display none -no-reboot \
        -serial "file:$trial/console" -monitor none -nic none -kernel "$kernel" -initrd "$initrd" \
        -append "console=ttyS0 panic=1 quiet" \
        -fsdev local,id=hostroot,path=/,security_model=none,readonly=on,multidevs=remap \
        -device virtio-9p-pci,fsdev=hostroot,mount_tag=hostroot \
        -fsdev "local,id=bed,path=$trial,security_model=none,multidevs=remap" \
        -device virtio-9p-pci,fsdev=bed,mount_tag=bed >/dev/null 2>&1; then
        echo kvm
    else
        echo tcg
    fi
}

# fsbed_guest NAME BED ACCEL KERNEL INITRD SECONDS [QEMU OPTION...]: boots a guest that runs BED/NAME/start,
# its console going to BED/NAME/console. Returns when the guest powers off, or fails when it is still running
# after SECONDS and has been ended.
fsbed_guest() {
    local name=$1 bed=$2 accel=$3 kernel=$4 initrd=$5 seconds=$6
    shift 6
    local cpu_options=(-accel kvm -cpu host)
    [ "$accel" = kvm ] || cpu_options=(-accel tcg,thread=multi -cpu max)
    # The PID in BED/NAME/qemu.pid ends the guest: timeout passes a SIGTERM on to QEMU.
    timeout --foreground --kill-after=10 "$seconds" qemu-system-x86_64 "${cpu_options[@]}" -m "${FSBED_MEMORY:-3072}" -smp "${FSBED_CPUS:-4}" \
        -display none -no-reboot -monitor none -serial "file:$bed/$name/console" \
        -kernel "$kernel" -initrd "$initrd" -append "console=ttyS0 panic=1 quiet" \
        -fsdev local,id=hostroot,path=/,security_model=none,readonly=on,multidevs=remap \
        -device virtio-9p-pci,fsdev=hostroot,mount_tag=hostroot \
        -fsdev "local,id=bed,path=$bed/$name,security_model=none,multidevs=remap" \
        -device virtio-9p-pci,fsdev=bed,mount_tag=bed "$@" &
    local guest=$!
    echo "$guest" > "$bed/$name/qemu.pid"
    wait "$guest"
}

# fsbed_end OUT NAME...: switches those guests off at once.
fsbed_end() {
    local out=$1 name
    shift
    for name in "$@"; do
        [ ! -f "$out/$name/qemu.pid" ] || kill "$(cat "$out/$name/qemu.pid")" 2>/dev/null || true
    done
}

# fsbed_prepare OUT: a fresh folder for a run, with the initramfs and the share's disk, and sets
# fsbed_version, fsbed_kernel_file, fsbed_initrd and fsbed_accel.
fsbed_prepare() {
    local out=$1
    rm -rf "$out"
    mkdir -p "$out"
    chmod 700 "$out"
    fsbed_version=$(fsbed_kernel_version)
    fsbed_kernel_file=/boot/vmlinuz-$fsbed_version
    fsbed_initrd=$out/initrd.gz
    fsbed_make_initramfs "$fsbed_version" "$fsbed_initrd"
    fsbed_accel=$(fsbed_choose_accel "$out" "$fsbed_kernel_file" "$fsbed_initrd")
    fsbed_new_disk "$out"
}

# fsbed_new_disk OUT: an empty ext4 disk for the share, sparse, so it costs only what the tests write.
fsbed_new_disk() {
    rm -f "$1/share.img"
    truncate -s 4G "$1/share.img"
    mkfs.ext4 -q -F "$1/share.img"
}

# A password made for one run alone, for the guests' SMB server and its clients.
fsbed_password() {
    od -An -N12 -tx1 /dev/urandom | tr -d ' \n'
}

# fsbed_bed OUT NAME ROLE [ASSIGNMENT...]: the folder that guest NAME sees as /bed, with its job.
fsbed_bed() {
    local out=$1 name=$2 role=$3
    shift 3
    mkdir -p "$out/$name"
    {
        echo "FSBED_NAME=$name"
        echo "FSBED_ROLE=$role"
        local assignment
        for assignment in "$@"; do printf '%s=%q\n' "${assignment%%=*}" "${assignment#*=}"; done
    } > "$out/$name/job"
    printf '#!/bin/bash\nexec /bin/bash %q\n' "$fsbed_here/guest" > "$out/$name/start"
}

# fsbed_boot OUT NAME SECONDS [QEMU OPTION...]: boots guest NAME of a prepared run and waits for it to end.
fsbed_boot() {
    local out=$1 name=$2 seconds=$3
    shift 3
    fsbed_guest "$name" "$out" "$fsbed_accel" "$fsbed_kernel_file" "$fsbed_initrd" "$seconds" "$@"
}

# A TCP port of 127.0.0.1 that nothing listens on, for a link between two guests.
fsbed_free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 40000))
        ss -Htln "sport = :$port" | grep -q . || { echo "$port"; return; }
    done
}

# fsbed_link ID PORT listen|connect MAC: the QEMU options of one end of a private link between two guests,
# an Ethernet cable carried over a TCP connection on 127.0.0.1.
fsbed_link() {
    echo "-netdev socket,id=$1,$3=127.0.0.1:$2 -device virtio-net-pci,netdev=$1,mac=$4"
}

# fsbed_visible PATH...: fails unless the guests see each path as it is here. They have their own /run,
# /dev, /proc and /sys over the host's.
fsbed_visible() {
    local path
    for path in "$@"; do
        case $(realpath -m "$path")/ in
        /run/* | /dev/* | /proc/* | /sys/*)
            echo "The guests cannot see $path: put it outside /run and /dev." >&2
            return 1
            ;;
        esac
    done
}
