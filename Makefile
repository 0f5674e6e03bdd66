# Thin entry points: each target calls a script under scripts/.
# Build settings (override on the command line, e.g. `make build ACCOUNT_URL=https://...`):
#   ACCOUNT_URL      account service base URL
#   BOX_HOST         default appliance host name (a release build passes the appliance's .local name)
#   UPDATE_ENDPOINT  update manifest URL, with {{target}} and {{arch}} placeholders
#   UPDATE_PUBKEY    base64 of the updater's minisign public key file
#   LOGO_URL         address of the product logo picture
#   BUILD_TYPE       Release (default) or Debug
#   TEST_HOOKS       ON (default): the updater honours its test-only environment settings;
#                    `make package` always builds with OFF
ACCOUNT_URL     ?= http://127.0.0.1:8788
BOX_HOST        ?= localhost:8787
UPDATE_ENDPOINT ?= https://127.0.0.1:8789/update/{{target}}/{{arch}}/latest.json
UPDATE_PUBKEY   ?=
LOGO_URL        ?= /logo.svg
BUILD_TYPE      ?= Release
TEST_HOOKS      ?= ON
export ACCOUNT_URL BOX_HOST UPDATE_ENDPOINT UPDATE_PUBKEY LOGO_URL BUILD_TYPE TEST_HOOKS

.PHONY: run test bench build sim clean setup print-binary package
setup:
	@scripts/setup
build: setup
	@scripts/build
run: build
	@scripts/run
test: setup
	@scripts/test
bench: build
	@scripts/bench
package: setup
	@scripts/package
sim: setup
	@npm --prefix sim start -- --appliance-port 8787 --account-port 8788
print-binary:
	@echo build/host/veltrium
clean:
	rm -rf build client/dist
