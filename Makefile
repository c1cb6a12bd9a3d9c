# Two commands for a newcomer: `make run` and `make test`.
# Everything else here serves those two (and `make bench`, `make fuzz`).

BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := numbers line_input program batch case_csv log_tail
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN  := -G Ninja

.PHONY: build run test test-release test-asan bench deps clean fuzz fuzz-smoke fuzz-build \
        install uninstall check-docs check-install

deps:
	@scripts/ensure-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target orifice -j $(JOBS)

run: build
	./$(BUILD)/orifice

test: test-release test-asan fuzz-smoke check-docs check-install

test-release: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DORIFICE_SANITIZE=ON

test-asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

$(BENCH_BUILD)/build.ninja: | deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DORIFICE_BENCH=ON -DORIFICE_TESTS=OFF

bench: $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

# Fuzz targets (clang, libFuzzer): tests/fuzz/fuzz_<target>.cpp, seeds in
# tests/fuzz/corpus/<target>. New inputs go to $(FUZZ_BUILD)/corpus, faults to
# $(FUZZ_BUILD)/artifacts; the corpora in the repository are only read.
$(FUZZ_BUILD)/build.ninja:
	@scripts/ensure-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DORIFICE_FUZZ=ON -DORIFICE_TESTS=OFF

fuzz-build: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))

# Each target for FUZZ_SECONDS, on the repository's seeds and what earlier runs found.
fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in $(FUZZ_TARGETS); do echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  dict=; [ -f tests/fuzz/$$t.dict ] && dict=-dict=tests/fuzz/$$t.dict; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=25 -max_len=4096 -len_control=0 -print_final_stats=1 \
	    $$dict -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; done

# For `make test`: every seed once, then a short fuzzing run with a fixed seed.
fuzz-smoke: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in $(FUZZ_TARGETS); do echo "== fuzz_$$t over its corpus"; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t tests/fuzz/corpus/$$t/* 2>$(FUZZ_BUILD)/fuzz_$$t.log || { cat $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; }; \
	  rm -rf $(FUZZ_BUILD)/smoke/$$t; mkdir -p $(FUZZ_BUILD)/smoke/$$t; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -seed=1 -runs=3000 -max_total_time=5 -timeout=25 -max_len=4096 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- $(FUZZ_BUILD)/smoke/$$t tests/fuzz/corpus/$$t \
	    2>>$(FUZZ_BUILD)/fuzz_$$t.log || { tail -n 60 $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; }; done

# Installing, after the GNU conventions: PREFIX and DESTDIR as usual. The
# manual page names the doc directory of the default prefix; the installed
# page names DOCDIR instead.
PREFIX  ?= /usr/local
BINDIR  ?= $(PREFIX)/bin
MANDIR  ?= $(PREFIX)/share/man
DOCDIR  ?= $(PREFIX)/share/doc/orifice
INSTALL ?= install

install: build
	$(INSTALL) -d -m 755 $(DESTDIR)$(BINDIR) $(DESTDIR)$(MANDIR)/man1 $(DESTDIR)$(DOCDIR)
	$(INSTALL) -m 755 $(BUILD)/orifice $(DESTDIR)$(BINDIR)/orifice
	sed 's|/usr/local/share/doc/orifice/|$(DOCDIR)/|g' docs/orifice.1 > $(DESTDIR)$(MANDIR)/man1/orifice.1.tmp
	chmod 644 $(DESTDIR)$(MANDIR)/man1/orifice.1.tmp
	mv -f $(DESTDIR)$(MANDIR)/man1/orifice.1.tmp $(DESTDIR)$(MANDIR)/man1/orifice.1
	$(INSTALL) -m 644 docs/case-file.md $(DESTDIR)$(DOCDIR)/case-file.md

# Removes exactly what install put there, and the program's own doc directory.
uninstall:
	rm -f $(DESTDIR)$(BINDIR)/orifice $(DESTDIR)$(MANDIR)/man1/orifice.1 $(DESTDIR)$(DOCDIR)/case-file.md
	-rmdir $(DESTDIR)$(DOCDIR) 2>/dev/null

# For `make test`: the manual page renders without a warning, and an install
# into a temporary DESTDIR lands every file and uninstalls to nothing.
check-docs: | deps
	scripts/check-manual docs/orifice.1

check-install: build
	scripts/check-install

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
