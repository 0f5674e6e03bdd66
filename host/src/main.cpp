/*
 * Passes the command line to veltrium::run and returns its exit status.
 */
#include "lib.hpp"

int main(int argc, char** argv) { return veltrium::run(argc, argv); }
