# Set-up and entry points for a Debian 12 machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test release debug deb web clean

release:
	cmake --preset release -DZENKEL_WERROR=ON -DZENKEL_GUI=ON
	cmake --build --preset release -j $(JOBS)

debug:
	cmake --preset debug -DZENKEL_WERROR=ON
	cmake --build --preset debug -j $(JOBS)

deb:
	scripts/deps.sh deb
	cmake --preset release -DZENKEL_GUI=ON
	cmake --build --preset release -j $(JOBS) --target package

# The page: build/web/index.html with zenkel-start.js, zenkel.js and zenkel.wasm beside it.
web:
	scripts/deps.sh web
	cmake --preset web -DZENKEL_WERROR=ON
	cmake --build --preset web -j $(JOBS) --target zenkel zenkel_page

run:
	scripts/deps.sh run
	cmake --preset release -DZENKEL_GUI=ON
	cmake --build --preset release -j $(JOBS) --target zenkel zenkel-cli
	scripts/run.sh build/release

test:
	scripts/deps.sh test
	scripts/test.sh

clean:
	rm -rf build
