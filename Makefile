# Set-up and entry points for a Debian 12 machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test release debug deb clean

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
