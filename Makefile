# make run   installs what is missing, builds, starts the launcher
# make test  installs what is missing, builds, runs every test

BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build clean servers-demo

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the launcher itself, so the demo is up quickly.
run: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) --target fenmarch -j $(JOBS)
	scripts/run-launcher.sh $(BUILD_DIR)/bin/fenmarch

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	scripts/extra-tests.sh --jobs $(JOBS)

servers-demo: build ; scripts/run-servers-demo.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
