# Shared by the test bed's host-side scripts: finding the guest's kernel, making its initramfs, and starting
# guests. Sourced, not run.
#
# A guest is Debian's own kernel booted by QEMU over this machine's root file system (see init). Nothing in a
# guest reaches any network but loopback and the private links that QEMU makes between the guests over
# TCP sockets on 127.0.0.1.

fsbed_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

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

# fsbed_guest NAME BED ACCEL KERNEL INITRD [QEMU OPTION...]: boots a guest that runs BED/NAME/start, its console
# going to BED/NAME/console. Returns when the guest powers off.
fsbed_guest() {
    local name=$1 bed=$2 accel=$3 kernel=$4 initrd=$5
    shift 5
    local cpu_options=(-accel kvm -cpu host)
    [ "$accel" = kvm ] || cpu_options=(-accel tcg,thread=multi -cpu max)
    qemu-system-x86_64 "${cpu_options[@]}" -m "${FSBED_MEMORY:-3072}" -smp "${FSBED_CPUS:-4}" \
        -display none -no-reboot -monitor none -serial "file:$bed/$name/console" \
        -kernel "$kernel" -initrd "$initrd" -append "console=ttyS0 panic=1 quiet" \
        -fsdev local,id=hostroot,path=/,security_model=none,readonly=on,multidevs=remap \
        -device virtio-9p-pci,fsdev=hostroot,mount_tag=hostroot \
        -fsdev "local,id=bed,path=$bed/$name,security_model=none,multidevs=remap" \
        -device virtio-9p-pci,fsdev=bed,mount_tag=bed "$@"
}
