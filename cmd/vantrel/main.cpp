/*
 * Hands the command line to the program and returns its status.
 */
#include "internal/app/cli/main.hpp"

int main(int argc, char** argv) { return vantrel::app::cli::Main(argc, argv); }
