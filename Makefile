# Thin entry points: each target calls a script under scripts/.
# Build settings (override on the command line, e.g. `make build ACCOUNT_URL=https://...`, or in
# the environment); their defaults are in scripts/build-defaults.env:
#   ACCOUNT_URL      account service base URL
#   BOX_HOST         default appliance host name (a release build passes the appliance's .local name)
#   UPDATE_ENDPOINT  update manifest URL, with {{target}} and {{arch}} placeholders
#   UPDATE_PUBKEY    base64 of the updater's minisign public key file
#   LOGO_URL         address of the product logo picture
#   BUILD_TYPE       Release (default) or Debug
#   TEST_HOOKS       ON (default): the updater honours its test-only environment settings;
#                    `make package` always builds with OFF
# Settings given on make's command line reach the scripts through their environment.

.PHONY: run test bench fuzz build sim clean setup print-binary package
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
fuzz: setup
	@scripts/fuzz
package: setup
	@scripts/package
sim: setup
	@scripts/sim
print-binary:
	@echo build/host/veltrium
clean:
	rm -rf build client/dist
