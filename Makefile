# The front door. CMake does the building, into build/.

PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30

# $(call build,FOLDER,CMAKE OPTIONS,TARGETS)
define build
	@test -f $(1)/build.ninja || cmake -S . -B $(1) -G Ninja $(2)
	cmake --build $(1) -j $(JOBS) $(if $(3),--target $(3))
endef
CTEST = ctest -j $(JOBS) --output-on-failure --no-tests=error --test-dir

.PHONY: all packages product run test test-strict test-sanitize test-fileservers bench fuzz format check-format install clean
.NOTPARALLEL:

all: packages
	$(call build,build)

packages:
	@tools/install-packages

product: packages
	$(call build,build,,product)

run: product
	@tools/run-sample

test: all
	$(CTEST) build

# The whole suite again with the local disk made to behave as a file server does (base/faults.h): the quick
# guard, between runs of the test bed, that the suite keeps to a server's rules.
test-strict: all
	TAMREL_FILE_SERVER=strict $(CTEST) build

test-sanitize: packages
	$(call build,build/sanitize,-DTAMREL_SANITIZE=address$(comma)undefined)
	$(CTEST) build/sanitize
	@# The run agent is the one program with threads.
	$(call build,build/threads,-DTAMREL_SANITIZE=thread,tarun_tests)
	$(CTEST) build/threads -L '^tarun$$' -E FuzzSeeds

# The tests that share a site, run with the site on a file server over SMB and NFS, in a QEMU guest.
# FILESERVERS passes options to tools/fileservers/run, e.g. FILESERVERS='--mounts nfs3 --timeout 300'.
test-fileservers: all
	tools/fileservers/run $(FILESERVERS)

bench: packages
	$(call build,build,,product benchmarks)
	build/bin/tamrel-bench all

fuzz: packages
	$(call build,build/fuzz,-DTAMREL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++,fuzzers)
	@tools/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZERS)

format: packages
	@tools/list-sources | xargs -P $(JOBS) -n 32 clang-format -i

check-format: packages
	@tools/list-sources | xargs -P $(JOBS) -n 32 clang-format --dry-run -Werror
	@tools/check-layers

install: product
	cmake --install build --prefix "$(PREFIX)"
	mkdir -p "$(DESTDIR)$(PREFIX)/bin"
	cd "$(DESTDIR)$(PREFIX)/bin" && for program in tamrel tanodew taconv tarunos2 ovtan; do \
	    [ ! -e ../lib/tamrel/bin/$$program ] || ln -sf ../lib/tamrel/bin/$$program .; done

clean:
	rm -rf build

comma := ,
